#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_), isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_), velocity_(o.velocity_), angularVelocity_(o.angularVelocity_) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(this)) w->Add(this);
}
void Rigidbody::OnDisable() {
    if (world_) world_->Remove(this);
}

void Rigidbody::SetMass(float m) { mass_ = m > 1e-4f ? m : 1e-4f; }
void Rigidbody::SetKinematic(bool v) { isKinematic_ = v; }
void Rigidbody::SetUseGravity(bool v) { useGravity_ = v; }
void Rigidbody::SetDrag(float d) { drag_ = d; }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = d; }
Vector3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(Vector3 v) { velocity_ = v; }
Vector3 Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }
void Rigidbody::AddForce(Vector3, ForceMode) {}
void Rigidbody::AddTorque(Vector3, ForceMode) {}
Vector3 Rigidbody::GetPointVelocity(Vector3) const { return velocity_; }
btRigidBody* Rigidbody::bulletBody() const { return nullptr; }

}  // namespace engine
