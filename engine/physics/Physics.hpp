#pragma once
// Physics queries and settings, contacts and the records that collision callbacks receive.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;           ///< world position of the contact
    Vector3 normal;          ///< world normal, pointing from the other collider to this one
    float separation = 0.f;  ///< negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter receives: the other side of the contact. Pointers live for the call only.
struct Collision {
    GameObject* gameObject = nullptr;  ///< the other body's object (the collider's when it has no body)
    Collider* collider = nullptr;      ///< the other collider
    Rigidbody* rigidbody = nullptr;    ///< the other body, if any
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  ///< other's velocity minus ours at the contact
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Whether queries hit trigger colliders when asked with UseGlobal.
    static inline bool queriesHitTriggers = true;
    /// Acceleration of gravity for worlds made from now on.
    static inline Vector3 gravity{0.f, -9.81f, 0.f};

    /// The nearest collider of the active scene along the ray within maxDistance, among the layers
    /// of layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Switches contacts between two layers off (or on again). Holds for every scene until changed.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Every layer pair collides again.
    static void ResetLayerCollisions();

    /// Hands a contact to the receiver's behaviours as if the physics world had reported it
    /// (a contact list may be empty). For tests and tools.
    static void InjectCollision(GameObject* receiver, const Collision& collision);
    /// Moves the Bullet side of the active scene to the Transforms now (queries do this themselves).
    static void SyncTransforms();
    /// Collider pairs the active scene's broadphase holds (overlapping boxes), for benchmarks.
    static int OverlappingPairCount();
};

}  // namespace engine
