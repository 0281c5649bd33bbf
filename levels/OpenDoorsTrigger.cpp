#include "levels/OpenDoorsTrigger.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

void OpenDoorsTrigger::OnTriggerEnter(engine::Collider* other) {
    // Unlike the barrier, the door tests the layer, so a car that is not the player's opens it too.
    if (IsOpen || other->gameObject()->layer != CarLayer) return;
    if (Open) Open->SetBool("Open", true);
    IsOpen = true;
}
