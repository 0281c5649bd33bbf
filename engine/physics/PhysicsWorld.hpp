#pragma once
// The physics world of one scene (Scene::Ext<PhysicsWorld>()): one Bullet dynamics world, stepped
// once per fixed step of the engine, with the scene's colliders and bodies. Made on first use by a
// live collider or body; templates never reach it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsEvents.hpp"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btActionInterface;
class btVector3;

namespace engine {

class Scene;
class Component;
class Collider;
class Rigidbody;
class CarController;
namespace detail {
class KitRaycaster;
}

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step: Simulate, then Deliver what it found.
    void Step(float dt);
    /// One fixed step without callbacks: Transforms to Bullet, integration, Bullet to Transforms,
    /// and the trigger and collision events of the step (valid until the next step).
    PhysicsEvents Simulate(float dt);
    /// Hands the last step's events to the behaviours. A callback may end overlaps or destroy
    /// objects: what it ended or destroyed is not reported after it.
    void Deliver(const PhysicsEvents& events);
    /// Transforms (moved by the game since the last step) to Bullet.
    void SyncTransforms();
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool hitTriggers);
    int overlappingPairCount() const;
    int stepCount() const;
    /// Bodies that the last step moved; the others sleep until something wakes them.
    int awakeBodyCount() const;
    Scene& scene() const { return scene_; }

    struct Impl;

private:
    // Entry points of the engine's own physics components and vehicle kit, in Bullet's terms.
    friend class Collider;
    friend class Rigidbody;
    friend class CarController;
    friend class detail::KitRaycaster;

    btDiscreteDynamicsWorld* bulletWorld() const;

    void Add(Collider* c);
    /// Takes the collider out; with `notify` its trigger overlaps end with OnTriggerExit at once.
    void Remove(Collider* c, bool notify);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    /// The world of a live object's scene, made on first use; null for templates.
    static PhysicsWorld* For(const Component* c);
    /// Something Bullet steps with a body (a vehicle); taken out of the world when the body goes.
    void AttachAction(Rigidbody* body, btActionInterface* action);
    void DetachAction(btActionInterface* action);
    /// The collider behind a Bullet object (child `childIndex` of a body's compound), or null.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// The body behind a Bullet object (a body, or a trigger that moves with one), or null.
    Rigidbody* BodyOf(const btCollisionObject* object) const;
    /// Rebuild the body's shape and settings before the next step.
    void MarkDirty(Rigidbody* body);

    /// The nearest box along the segment from `from` to `to` (Bullet's frame) that `accept` lets
    /// through, with exact ray-box tests (Bullet's own convex ray test drifts by centimetres on
    /// large boxes such as a ground plate). Rays starting inside a box do not hit it.
    struct RayHit {
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
        float fraction = 1.f;  ///< along the segment, 0..1
        float point[3] = {0, 0, 0};
        float normal[3] = {0, 0, 0};
    };
    using RayFilter = std::function<bool(const btCollisionObject*, Collider*)>;
    bool CastSegment(const btVector3& from, const btVector3& to, const RayFilter& accept, RayHit& hit) const;

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
