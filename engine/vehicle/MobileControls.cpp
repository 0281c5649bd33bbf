#include "engine/vehicle/MobileControls.hpp"

#include "engine/vehicle/VehicleSettings.hpp"

namespace engine {

MobileControls* MobileControls::Current() { return current_.get(); }

void MobileControls::Awake() { current_ = this; }

void MobileControls::ApplySteering() {
    const bool wheel = VehicleSettings::mobileController == MobileController::SteeringWheel;
    if (steeringArrows && steeringArrows->activeSelf() == wheel) steeringArrows->SetActive(!wheel);
    if (steeringWheel && steeringWheel->activeSelf() != wheel) steeringWheel->SetActive(wheel);
}

}  // namespace engine
