#pragma once
// Colliders: the shapes of the physics world. The solid colliders of an object and of its children
// that have no Rigidbody of their own form one compound shape of that body; a collider with no body
// above it is static. A trigger collider never pushes anything; it reports what overlaps it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/Unshared.hpp"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderState;
}

class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger) {}
    ~Collider() override;

    /// Reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. May be changed at any time.
    bool isTrigger = false;

    /// The body this collider moves with: the nearest enabled Rigidbody on this object or a parent.
    Rigidbody* attachedRigidbody() const;
    /// The world-space axis-aligned box that encloses the collider.
    virtual Bounds bounds() const = 0;
    /// The point of the collider nearest to `position` (the position itself when it is inside).
    virtual Vector3 ClosestPoint(Vector3 position) const = 0;
    /// The collider as a box in its object's local frame (centre, full size), before scale.
    virtual void LocalBox(Vector3& centre, Vector3& size) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Unshared<detail::ColliderState> state_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
