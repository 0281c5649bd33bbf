#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::~Collider() {
    // Scene teardown and plain destruction: leave the world quietly, nobody is told.
    if (world_) world_->Remove(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Rigidbody>(); b && b->enabled()) return b;
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(this)) w->Add(this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(this, true);
}

}  // namespace engine
