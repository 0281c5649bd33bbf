#pragma once
// What one physics step found, as data: trigger enters, stays and exits, and the solids that
// started touching, each by object id. The world's Deliver turns them into behaviour callbacks.
#include <cstdint>
#include <span>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

/// A trigger overlap between two colliders (the smaller id first).
struct TriggerEvent {
    ObjectId a, b;
    TriggerPhase phase;
};

/// A contact point of a collision, seen from its receiver.
struct ContactData {
    Vector3 point;
    Vector3 normal;  ///< from the other collider to the receiver's
    float separation = 0.f;
};

/// One side of a pair of solids that started touching (a pair gives two, when one is a dynamic body).
struct CollisionEvent {
    ObjectId receiver;   ///< the object told: its body's object, else the collider's own
    ObjectId self;       ///< the receiver's collider
    ObjectId other;      ///< the other collider
    ObjectId otherBody;  ///< the other collider's body, or null
    Vector3 relativeVelocity;
    uint32_t firstContact = 0, contactCount = 0;  ///< in PhysicsEvents::contacts
};

/// The events of the last step, in the order they are delivered: enters, stays, exits, then
/// collisions. The arrays belong to the world and hold until its next step.
struct PhysicsEvents {
    std::span<const TriggerEvent> triggers;
    std::span<const CollisionEvent> collisions;
    std::span<const ContactData> contacts;
};

}  // namespace engine
