/*
 * Keeps a component's physics settings and passes them to a Bullet body that exists only while the
 * component is registered with a PhysicsWorld. Enabling registers it; disabling or destroying it
 * unregisters it. Setters for mass, damping, gravity and the kinematic flag store the value and
 * mark the body dirty, so the world rebuilds it before the next step. Velocities, forces and
 * torques go straight to the live body, while the velocity fields stand in when there is none.
 */
#include "engine/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace detail {
btRigidBody* BulletBodyOf(const BodyState* s);
}

// state_ and world_ are left out on purpose: a copy starts unregistered and gets its own Bullet
// body when enabled.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_) {}

// The world's BodyState points back at this object, so it must be unregistered before the memory
// goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::For(this)) w->Add(this);
}
void Rigidbody::OnDisable() {
    if (world_) world_->Remove(this);
}

btRigidBody* Rigidbody::bulletBody() const { return state_.ptr ? detail::BulletBodyOf(state_.ptr) : nullptr; }

void Rigidbody::SetMass(float m) {
    // The floor keeps the division by mass_ in AddForce finite, and Bullet would treat zero mass
    // as static. SetMass(0) stores 0.0001, and so does NaN, because the comparison fails.
    mass_ = m > 1e-4f ? m : 1e-4f;
    if (world_) world_->MarkDirty(this);
}
void Rigidbody::SetKinematic(bool v) {
    if (v == isKinematic_) return;
    // Saves the motion before the zeroing below erases it from the Bullet body.
    if (btRigidBody* b = bulletBody(); b && isKinematic_ == false) {
        velocity_ = bt::FromBt(b->getLinearVelocity());
        angularVelocity_ = bt::AxialFromBt(b->getAngularVelocity());
    }
    isKinematic_ = v;
    if (world_) world_->MarkDirty(this);
    if (btRigidBody* b = bulletBody(); b && v) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
}
void Rigidbody::SetUseGravity(bool v) {
    useGravity_ = v;
    if (world_) world_->MarkDirty(this);
}
void Rigidbody::SetDrag(float d) {
    drag_ = d;
    if (world_) world_->MarkDirty(this);
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (world_) world_->MarkDirty(this);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = bulletBody()) return isKinematic_ ? Vector3{} : bt::FromBt(b->getLinearVelocity());
    return velocity_;
}
void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (btRigidBody* b = bulletBody(); b && !isKinematic_) {
        b->setLinearVelocity(bt::ToBt(v));
        b->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = bulletBody()) return isKinematic_ ? Vector3{} : bt::AxialFromBt(b->getAngularVelocity());
    return angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (btRigidBody* b = bulletBody(); b && !isKinematic_) {
        b->setAngularVelocity(bt::AxialToBt(w));
        b->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (isKinematic_) return;
    if (!b) {
        // Only modes that need no step length can act on the stored velocity: an impulse of 10 on
        // mass 2 adds 5. Force and Acceleration are dropped.
        if (mode == ForceMode::VelocityChange) velocity_ += f;
        else if (mode == ForceMode::Impulse) velocity_ += f / mass_;
        return;
    }
    // Bullet does not integrate a sleeping body, so it is woken first.
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(bt::ToBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(bt::ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(bt::ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + bt::ToBt(f));
            break;
    }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic_) return;
    b->activate(true);
    btVector3 bt = bt::AxialToBt(t);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(bt);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia tensor gives the world inertia, which turns an angular
            // acceleration into the torque producing it.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * bt);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(bt);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + bt);
            break;
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
    btRigidBody* b = bulletBody();
    if (!b) return velocity_;
    // Bullet expects the offset from the centre of mass in world axes and returns v + w x rel. In
    // Bullet's frame, w (0,2,0) and rel (1,0,0) add (0,0,-2).
    btVector3 rel = bt::ToBt(p) - b->getCenterOfMassPosition();
    return bt::FromBt(b->getVelocityInLocalPoint(rel));
}

}  // namespace engine
