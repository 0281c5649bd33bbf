/*
 * Passes presses on to the turntable: down goes through Touch, which also records the starting x,
 * while up just clears the flag.
 */
#include "garage/GarageRotatingUI.hpp"

void GarageRotatingUI::OnPointerDown(const engine::PointerEventData&) {
    if (GarageScript* turntable = garageScript.get()) turntable->Touch();
}

void GarageRotatingUI::OnPointerUp(const engine::PointerEventData&) {
    if (GarageScript* turntable = garageScript.get()) turntable->isTouching = false;
}
