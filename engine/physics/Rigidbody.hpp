#pragma once
// A rigid body: the object (with the colliders below it that have no body of their own) moved by
// the physics world. A kinematic body follows its Transform and pushes dynamic bodies; gravity and
// contacts do not move it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Unshared.hpp"

class btRigidBody;

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Behaviour {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;
    ENGINE_COMPONENT(Rigidbody)

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    /// Linear and angular damping per second.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);

    /// World velocity in metres per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// World angular velocity in radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    /// The live Bullet body (null for templates and disabled bodies); for the vehicle kit.
    btRigidBody* bulletBody() const;
    /// The world the body is in (null while it has no live body).
    PhysicsWorld* physicsWorld() const { return world_; }

private:
    friend class PhysicsWorld;
    Unshared<detail::BodyState> state_;
    PhysicsWorld* world_ = nullptr;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    Vector3 velocity_;  // kept while there is no live body
    Vector3 angularVelocity_;
};

}  // namespace engine
