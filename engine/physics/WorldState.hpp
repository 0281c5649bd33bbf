#pragma once
// Inside the physics world: the Bullet side of each collider and body, and the world's own parts.
// For the physics sources only; components reach it through PhysicsWorld.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/physics/ContactDiff.hpp"
#include "engine/physics/PhysicsEvents.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {

enum class Attach { None, Compound, Own };
enum : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyState;

struct ColliderState {
    Collider* owner = nullptr;  // null: a free slot
    uint64_t serial = 0;        // order of registration
    Attach mode = Attach::None;
    Rigidbody* body = nullptr;  // the body it moves with; null: static
    bool trigger = false;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static rigid body or trigger object (mode Own)
    Vector3 centre, size, scale;                // as last built
    Vector3 pos;                                // where it stands (mode Own)
    Quaternion rot;
    Vector3 onBodyPos;  // where it sits on its body (mode Compound)
    Quaternion onBodyRot;
    bool placed = false;
    int layer = 0;
};

struct BodyState {
    Rigidbody* owner = nullptr;  // null: a free slot
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<ColliderState*> attached;  // colliders moving with it, in order of registration
    std::vector<Collider*> members;        // child i of the compound
    std::vector<btActionInterface*> actions;
    bool dirty = true;
    bool inWorld = false;
    bool written = false;  // Bullet has the pose below (set from the Transform or written to it)
    Vector3 writtenPos;
    Quaternion writtenRot;
    bool awake = true;  // the last step moved it (Bullet looks at a body's contacts only then)
    Vector3 preStepVelocity;
    int layer = 0;
};

/// States at stable addresses (Bullet and the components point at them), with free slots reused.
template <class T>
class StatePool {
public:
    T* Make() {
        if (free_.empty()) return &items_.emplace_back();
        T* s = free_.back();
        free_.pop_back();
        return s;
    }
    void Release(T* s) {
        *s = T{};
        free_.push_back(s);
    }
    /// Every live state, in slot order; `f` may not make or release states.
    template <class F>
    void ForEach(F&& f) {
        for (T& s : items_)
            if (s.owner) f(s);
    }
    size_t live() const { return items_.size() - free_.size(); }

private:
    std::deque<T> items_;
    std::vector<T*> free_;
};

/// Tells both sides' behaviours about a trigger overlap.
void SendTrigger(Collider* a, Collider* b, TriggerPhase phase);

/// Bullet's dynamics world, except that sleeping bodies are left alone before the step too: Bullet
/// damps and predicts every body there, a power function each, though a sleeper does not move.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }
};

}  // namespace detail

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    explicit Impl(PhysicsWorld& w) : owner(w) {}

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    detail::StatePool<detail::ColliderState> colliders;
    detail::StatePool<detail::BodyState> bodies;
    uint64_t serials = 0;
    uint64_t hierarchyVersion = ~uint64_t{0};  // as of the last sync
    int awakeBodies = 0;
    detail::ContactDiff contacts;
    uint32_t matrixVersion = 0;
    int steps = 0;

    // What the last step found (PhysicsEvents points into these).
    struct SeenPoint {
        const btManifoldPoint* point;
        const btCollisionObject* objectA;  // the Bullet object of the pair's collider a
        const btCollisionObject* objectB;
        bool flipped;  // Bullet's body 0 holds collider b
    };
    std::vector<SeenPoint> seenPoints;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<CollisionEvent> collisionEvents;
    std::vector<ContactData> contactData;
    Collision collision;  // what Deliver hands to OnCollisionEnter, refilled for each event
    // Scratch for the ray queries.
    mutable std::vector<const btCollisionObject*> rayCandidates;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    Rigidbody* RegisteredBody(const Collider* c) const;
    void Detach(detail::ColliderState& cs);
    void AttachCollider(detail::ColliderState& cs, Rigidbody* rb);
    void SyncCollider(detail::ColliderState& cs, bool hierarchyChanged);
    void DetachCollidersBelow(Transform* t);
    /// Wakes the sleeping bodies whose boxes meet the object's box in the broadphase: what rested
    /// on a thing that moves or goes must fall.
    void WakeAround(const btCollisionObject* o);
    /// Whether Bullet looked at the object's contacts in the last step.
    static bool SteppedAwake(const btCollisionObject* o);
    bool ColliderSteppedAwake(ObjectId collider) const;
    void BuildBody(detail::BodyState& bs);
    void MoveOnBody(detail::ColliderState& cs, detail::BodyState& bs);
    void SyncBody(detail::BodyState& bs);
    void Sync();
    void Gather();
    void MakeEvents(const detail::ContactDiff::Changes& changes);
    Collider* ColliderOf(const btCollisionObject* o, int child) const;
};

}  // namespace engine
