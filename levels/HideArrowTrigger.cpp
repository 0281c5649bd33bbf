/*
 * Switches the first child off when a collider on the car layer enters the trigger and on again
 * when one leaves; other layers and a childless object change nothing.
 */
#include "levels/HideArrowTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

void HideArrowTrigger::ShowArrow(engine::Collider* other, bool shown) {
    if (other->gameObject()->layer != CarLayer || transform()->childCount() == 0) return;
    transform()->GetChild(0)->gameObject()->SetActive(shown);
}

void HideArrowTrigger::OnTriggerEnter(engine::Collider* other) { ShowArrow(other, false); }
void HideArrowTrigger::OnTriggerExit(engine::Collider* other) { ShowArrow(other, true); }
