#include "levels/BarrierManager.hpp"

#include "engine/physics/Collider.hpp"

void BarrierManager::OnTriggerEnter(engine::Collider* other) {
    // The player's car is known by its body collider's tag.
    if (IsOpen || !other->CompareTag("Player")) return;
    if (Open) Open->SetBool("Open", true);
    IsOpen = true;
}
