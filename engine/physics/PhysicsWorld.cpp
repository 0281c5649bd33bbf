/*
 * Runs a scene's colliders and bodies in a Bullet world and turns what Bullet finds into events.
 * Add just registers a component; the next sync attaches colliders, rebuilds changed bodies and
 * copies moved poses into Bullet. Simulate syncs, steps Bullet, writes poses back to the
 * Transforms, gathers contacts and lets ContactDiff compare them with the step before. Solid
 * colliders at or below a body become children of its one compound shape, while triggers and
 * solids without a body get Bullet objects of their own. Components reach their records through
 * state_.ptr, Bullet objects through their user pointers.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WorldState.hpp"

namespace engine {

namespace detail {
// Both are defined in Physics.cpp; the signatures must stay the same there.
uint32_t LayerCollisionMask(int layer);
uint32_t LayerMatrixVersion();
btRigidBody* BulletBodyOf(const BodyState* s) { return s->body.get(); }
}  // namespace detail

using detail::Attach;
using detail::BodyState;
using detail::ColliderPair;
using detail::ColliderState;

namespace {

// Mirrored scales work because the absolute size is used, and a flat box keeps a half extent of at
// least 0.001. The caller takes ownership of the result.
btBoxShape* MakeBox(Vector3 size, Vector3 scale) {
    btVector3 half(std::max(std::fabs(size.x * scale.x) * 0.5f, 1e-3f),
                   std::max(std::fabs(size.y * scale.y) * 0.5f, 1e-3f),
                   std::max(std::fabs(size.z * scale.z) * 0.5f, 1e-3f));
    auto* box = new btBoxShape(half);
    // Bullet keeps the outer size and rounds corners by the margin: keep it small for thin boxes.
    btScalar smallest = std::min({half.x(), half.y(), half.z()});
    // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the limit of 0.04
    // applies.
    box->setMargin(std::min<btScalar>(0.04f, smallest * 0.2f));
    return box;
}

// Collider pose in the world: its object's pose with the (scaled) centre offset.
void ColliderPose(const Collider* c, Vector3& pos, Quaternion& rot) {
    Vector3 centre, size;
    c->LocalBox(centre, size);
    pos = c->transform()->TransformPoint(centre);
    rot = c->transform()->rotation();
}

// Where the collider's box sits on its body, from the local poses between them: a cheap test of
// whether a script moved it there.
void PoseOnBody(const Collider* c, Vector3 centre, const Transform* body, Vector3& pos, Quaternion& rot) {
    // Walks from the collider up to the body and leaves the body's own Transform out, so moving
    // the body changes nothing here. The result is just compared with the one recorded earlier;
    // Bullet gets its pose from ChildTransform.
    pos = centre;
    rot = Quaternion::identity();
    for (const Transform* t = c->transform(); t && t != body; t = t->parent()) {
        pos = t->localRotation * Vector3::Scale(pos, t->localScale) + t->localPosition;
        rot = t->localRotation * rot;
    }
}

// The collider's pose relative to its body's, in Bullet's frame: a child of the body's compound.
btTransform ChildTransform(const Collider* c, const Transform* body) {
    // Built from world poses, so the scale of the body's own Transform is already in the offset,
    // which Bullet could not apply itself.
    Vector3 p;
    Quaternion q;
    ColliderPose(c, p, q);
    Quaternion invBody = Quaternion::Inverse(body->rotation());
    return bt::ToBt(invBody * (p - body->position()), invBody * q);
}

// What a Bullet object stands for.
struct Info {
    // Null for a static solid and for a trigger that no body carries.
    Rigidbody* body = nullptr;
    bool moves = false;
    int layer = 0;
};
// The user index says which record the user pointer leads to, so it must be checked before the
// cast. An object with neither index comes back with no body, not moving, on layer 0.
Info InfoOf(const btCollisionObject* o) {
    Info i;
    if (o->getUserIndex() == detail::kBodyObject) {
        auto* s = static_cast<BodyState*>(o->getUserPointer());
        i.body = s->owner;
        i.moves = true;
        i.layer = s->layer;
    } else if (o->getUserIndex() == detail::kColliderObject) {
        auto* s = static_cast<ColliderState*>(o->getUserPointer());
        i.body = s->body;
        i.moves = s->body != nullptr;
        i.layer = s->layer;
    }
    return i;
}

constexpr float kTouching = 0.005f;  // a solid contact within this gap counts as touching
// A body slower than this for two seconds (Bullet's deactivation time) falls asleep. Bullet's own
// defaults (0.8 m/s, 1 rad/s) would stop a car creeping into a parking spot.
constexpr float kSleepSpeed = 0.1f;         // m/s
constexpr float kSleepAngularSpeed = 0.1f;  // rad/s

// Wakes each object whose broadphase box meets the searched one, passing over static and kinematic
// ones. Returning true keeps the search going.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!o->isStaticOrKinematicObject()) o->activate();
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- the world's parts

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Bullet asks this when two boxes start to overlap and then keeps the pair. A later change of
    // layer or matrix therefore has to refresh the proxies, or the old answer would stand.
    Info a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    Info b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a.moves && !b.moves) return false;        // two static things never meet
    if (a.body && a.body == b.body) return false;  // parts of one body
    return (detail::LayerCollisionMask(a.layer) >> b.layer) & 1u;
}

// Finds the nearest body at or above the collider that is registered in this world. A body that is
// not registered here is passed over and the search goes on upwards.
Rigidbody* PhysicsWorld::Impl::RegisteredBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->state_.ptr && rb->world_ == &owner)
            return rb;
    return nullptr;
}

// Searches with the box the broadphase holds, which is the old place until the box is updated.
// Called before a move or removal it wakes what rested on the object; called after the update,
// what the object has reached. An object outside the world has no proxy and wakes nothing.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    Waker waker;
    broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// For a body this is the flag that Simulate took before the step, so one that fell asleep during
// the step still counts as looked at.
bool PhysicsWorld::Impl::SteppedAwake(const btCollisionObject* o) {
    if (o->getUserIndex() == detail::kBodyObject) return static_cast<const BodyState*>(o->getUserPointer())->awake;
    return o->isActive();  // a static solid never is, a trigger always
}

// True lets an unseen touch end, which is also the answer for a collider that is gone, in another
// world or not attached. A sleeping body on a static floor gives false for both sides, so their
// touch goes on.
bool PhysicsWorld::Impl::ColliderSteppedAwake(ObjectId id) const {
    auto* c = static_cast<Collider*>(Object::Resolve(id));
    if (!c || !c->state_.ptr || c->world_ != &owner) return true;
    const ColliderState& cs = *c->state_.ptr;
    if (cs.mode == Attach::Compound) return cs.body->state_.ptr->awake;
    if (cs.mode == Attach::Own) return SteppedAwake(cs.object.get());
    return true;
}

// ---- colliders ----

void PhysicsWorld::Impl::Detach(ColliderState& cs) {
    // Takes the collider out of Bullet and off its body. The mode None that it leaves behind makes
    // the next sync attach the collider afresh.
    if (cs.mode == Attach::Own && cs.object) {
        // Has to come before the removal, while the object still has a box to search with.
        if (!cs.trigger) WakeAround(cs.object.get());
        world.removeCollisionObject(cs.object.get());
        cs.object.reset();
        cs.shape.reset();
    }
    if (cs.body && cs.body->state_.ptr) {
        BodyState& bs = *cs.body->state_.ptr;
        std::erase(bs.attached, &cs);
        if (cs.mode == Attach::Compound) {
            // The body's compound still holds the child shape, so it must be rebuilt. Until then
            // the member slot is set to null rather than erased: erasing it would shift the later
            // members away from Bullet's child indices.
            bs.dirty = true;
            std::replace(bs.members.begin(), bs.members.end(), static_cast<Collider*>(cs.owner),
                         static_cast<Collider*>(nullptr));
        }
    }
    cs.mode = Attach::None;
    cs.body = nullptr;
    cs.placed = false;
}

void PhysicsWorld::Impl::AttachCollider(ColliderState& cs, Rigidbody* rb) {
    Collider* c = cs.owner;
    // The values copied here are what SyncCollider compares with later to notice a change. A given
    // body must be registered, as its record is used without a check.
    cs.body = rb;
    cs.trigger = c->isTrigger;
    c->LocalBox(cs.centre, cs.size);
    cs.scale = c->transform()->lossyScale();
    cs.layer = c->gameObject()->layer;
    if (rb) {
        // The list is kept in order of registration, so that detaching and attaching again does
        // not reshuffle the compound's children. With serials 2, 5 and 9 present, 6 goes in before
        // 9.
        auto& attached = rb->state_.ptr->attached;
        auto at = std::upper_bound(attached.begin(), attached.end(), cs.serial,
                                   [](uint64_t s, const ColliderState* o) { return s < o->serial; });
        attached.insert(at, &cs);
    }
    // A solid part gets no Bullet object of its own; BuildBody adds it to the compound when
    // SyncBody runs later in the same sync.
    if (!cs.trigger && rb) {
        cs.mode = Attach::Compound;
        rb->state_.ptr->dirty = true;
        return;
    }
    cs.mode = Attach::Own;
    cs.shape.reset(MakeBox(cs.size, cs.scale));
    ColliderPose(c, cs.pos, cs.rot);
    cs.placed = true;
    if (cs.trigger) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setCollisionShape(cs.shape.get());
        // No contact response means overlaps are found but nothing is pushed. A trigger on a body
        // is kinematic because it follows that body's Transform from sync to sync.
        cs.object->setCollisionFlags(
            btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        cs.object->setWorldTransform(bt::ToBt(cs.pos, cs.rot));
    } else {
        // Mass 0 makes this a static solid for Bullet.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, cs.shape.get());
        info.m_startWorldTransform = bt::ToBt(cs.pos, cs.rot);
        info.m_friction = 0.6f;
        cs.object = std::make_unique<btRigidBody>(info);
    }
    // Set before the object enters the world, because the pair filter reads both as soon as its
    // box meets another.
    cs.object->setUserIndex(detail::kColliderObject);
    cs.object->setUserPointer(&cs);
    // Just the solid was made as a btRigidBody; for a trigger the upcast gives null.
    if (auto* rbody = btRigidBody::upcast(cs.object.get())) {
        // A static solid sleeps as Bullet's static bodies do; what it lands on wakes.
        world.addRigidBody(rbody, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        WakeAround(rbody);
    } else {
        // A trigger stays awake, so that its overlaps are looked at in every step, sleepers' too.
        cs.object->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(cs.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::Impl::SyncCollider(ColliderState& cs, bool hierarchyChanged) {
    // Compares the component with what Bullet was last given and does the least that is needed:
    // attach again, mark the body for a rebuild, move the box, or nothing.
    Collider* c = cs.owner;
    // Bodies coming and going detach their colliders; only a new parent can change the body otherwise.
    Rigidbody* rb = cs.mode == Attach::None || hierarchyChanged ? RegisteredBody(c) : cs.body;
    if (cs.mode == Attach::None || rb != cs.body || c->isTrigger != cs.trigger) {
        Detach(cs);
        AttachCollider(cs, rb);
        return;
    }
    Vector3 centre, size;
    c->LocalBox(centre, size);
    Vector3 scale = c->transform()->lossyScale();
    bool reshaped = !(centre == cs.centre && size == cs.size && scale == cs.scale);
    if (cs.mode == Attach::Compound) {
        // Marking is enough here: bodies are synced after all colliders, so several changed parts
        // cost one rebuild.
        if (reshaped) {
            cs.centre = centre;
            cs.size = size;
            cs.scale = scale;
            rb->state_.ptr->dirty = true;
        } else {
            Vector3 p;
            Quaternion q;
            PoseOnBody(c, centre, rb->transform(), p, q);
            // Exact comparison works because the same computation on unchanged local poses gives
            // the same numbers.
            if (!(p == cs.onBodyPos && q == cs.onBodyRot)) MoveOnBody(cs, *rb->state_.ptr);
        }
        // Pairs are filtered by the body's layer, so a new layer on a part needs no refresh in
        // Bullet.
        cs.layer = c->gameObject()->layer;
        return;
    }
    if (reshaped) {
        Detach(cs);
        AttachCollider(cs, rb);
        return;
    }
    if (cs.layer != c->gameObject()->layer) {
        cs.layer = c->gameObject()->layer;
        if (!cs.trigger) WakeAround(cs.object.get());
        // Drops the object's pairs, so that the filter is asked again with the new layer.
        world.refreshBroadphaseProxy(cs.object.get());
    }
    Vector3 p;
    Quaternion q;
    ColliderPose(c, p, q);
    if (!cs.placed || !(p == cs.pos) || !(q == cs.rot)) {
        cs.pos = p;
        cs.rot = q;
        cs.placed = true;
        // A static solid moved by a script wakes what it leaves and what it reaches.
        if (!cs.trigger) WakeAround(cs.object.get());
        cs.object->setWorldTransform(bt::ToBt(p, q));
        // The world does not refresh the boxes of inactive objects by itself, and the second
        // WakeAround needs the new box.
        world.updateSingleAabb(cs.object.get());
        if (!cs.trigger) WakeAround(cs.object.get());
    }
}

// ---- bodies ----

void PhysicsWorld::Impl::MoveOnBody(ColliderState& cs, BodyState& bs) {
    // Recorded before the early returns, so that the next sync does not take the same move for a
    // new one.
    PoseOnBody(cs.owner, cs.centre, bs.owner->transform(), cs.onBodyPos, cs.onBodyRot);
    if (bs.dirty || !bs.inWorld) return;  // rebuilt before the step anyway
    // The place in members is also Bullet's child index, which updateChildTransform needs.
    auto at = std::find(bs.members.begin(), bs.members.end(), static_cast<Collider*>(cs.owner));
    if (at == bs.members.end()) return;
    WakeAround(bs.body.get());  // what rested on the part as it was
    bs.compound->updateChildTransform(static_cast<int>(at - bs.members.begin()),
                                      ChildTransform(cs.owner, bs.owner->transform()));
    world.updateSingleAabb(bs.body.get());
    bs.body->activate(true);
}

void PhysicsWorld::Impl::BuildBody(BodyState& bs) {
    // Rebuilds shape, mass, flags and damping from the component and its attached colliders, then
    // puts the body into the world. It is taken out first, because Bullet's pairs and contacts
    // refer to the old shape.
    Rigidbody* rb = bs.owner;
    btRigidBody* body = bs.body.get();
    if (bs.inWorld) {
        WakeAround(body);  // its shape or mass changes under what rests on it
        world.removeRigidBody(body);
        bs.inWorld = false;
    }
    bs.members.clear();
    // The old child boxes and compound are freed here while the body still points to them, so
    // nothing may use its shape before setCollisionShape below.
    bs.shapes.clear();
    bs.compound = std::make_unique<btCompoundShape>(true);
    for (ColliderState* cs : bs.attached) {
        if (cs->mode != Attach::Compound) continue;
        // Shapes, compound children and members grow together, so one index means the same part in
        // all three. ColliderOf relies on this.
        bs.shapes.emplace_back(MakeBox(cs->size, cs->scale));
        bs.compound->addChildShape(ChildTransform(cs->owner, rb->transform()), bs.shapes.back().get());
        bs.members.push_back(cs->owner);
        PoseOnBody(cs->owner, cs->centre, rb->transform(), cs->onBodyPos, cs->onBodyRot);
    }
    bool solid = !bs.members.empty();
    // Bullet needs a shape even for a body with no solid parts. The empty one is made once and
    // kept for later rebuilds.
    if (!bs.empty) bs.empty = std::make_unique<btEmptyShape>();
    btCollisionShape* shape = solid ? static_cast<btCollisionShape*>(bs.compound.get()) : bs.empty.get();
    body->setCollisionShape(shape);

    bool kinematic = rb->isKinematic();
    btScalar mass = kinematic ? 0.f : rb->mass();
    // Without solid parts the inertia is that of a ball of radius 0.5: mass 10 gives 0.4 * 10 *
    // 0.25 = 1 on each axis.
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (solid) bs.compound->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a small ball
    }
    // These flags are cleared before they are set anew, since the body may have been kinematic or
    // without parts at the last build.
    int flags =
        body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    // Bullet multiplies velocity by (1 - damping) to the power of the time step, so this form
    // makes it fall by exp(-drag * time). Drag 1 gives a damping of about 0.63, and after half a
    // second about 0.61 of the speed is left. Negative drag counts as 0.
    body->setDamping(1.f - std::exp(-std::max(rb->drag(), 0.f)), 1.f - std::exp(-std::max(rb->angularDrag(), 0.f)));
    body->setFlags(rb->useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setSleepingThresholds(kSleepSpeed, kSleepAngularSpeed);
    body->activate(true);
    // Taken before the body is added, because the pair filter reads it.
    bs.layer = rb->gameObject()->layer;
    world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Set after the add. With world gravity disabled Bullet leaves the body's old value in place,
    // so zero has to be written here.
    body->setGravity(rb->useGravity() ? world.getGravity() : btVector3(0, 0, 0));
    bs.inWorld = true;
    bs.dirty = false;
}

void PhysicsWorld::Impl::SyncBody(BodyState& bs) {
    Rigidbody* rb = bs.owner;
    btRigidBody* body = bs.body.get();
    Transform* t = rb->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // The written pose is the one last agreed between Transform and Bullet, so a difference means
    // that something other than the step moved the object.
    if (!bs.written || !(p == bs.writtenPos) || !(q == bs.writtenRot)) {
        // Moved by the game since the last step (or placed for the first time). A dynamic body
        // teleports, keeping its velocity; a kinematic one moves there within the step, pushing.
        if (bs.inWorld) WakeAround(body);
        body->setWorldTransform(bt::ToBt(p, q));
        // Bullet takes a kinematic body's velocity from the gap between these two transforms: 0.1
        // units in a step of 0.02 s is a speed of 5. On first placement both are set, so that the
        // jump gives no speed.
        if (!rb->isKinematic() || !bs.written) body->setInterpolationWorldTransform(body->getWorldTransform());
        body->activate(true);
        bs.written = true;
        bs.writtenPos = p;
        bs.writtenRot = q;
    }
    // Comes after the pose is set, so that a new body enters the world where it stands. The build
    // also stores the layer, which leaves the check below to bodies that were not rebuilt.
    if (bs.dirty) BuildBody(bs);
    if (bs.layer != rb->gameObject()->layer) {
        bs.layer = rb->gameObject()->layer;
        WakeAround(body);
        world.refreshBroadphaseProxy(body);
        body->activate(true);
    }
}

void PhysicsWorld::Impl::Sync() {
    // The pairs Bullet holds were filtered with the old matrix, so each object is refreshed once
    // per new version.
    if (matrixVersion != detail::LayerMatrixVersion()) {
        matrixVersion = detail::LayerMatrixVersion();
        for (int i = 0; i < world.getNumCollisionObjects(); ++i)
            world.refreshBroadphaseProxy(world.getCollisionObjectArray()[i]);
        bodies.ForEach([](BodyState& bs) { bs.body->activate(true); });  // a contact may be gone
    }
    // Read once for the whole pass. If no parent changed, attached colliders keep their body and
    // the search up the hierarchy is skipped.
    const bool reparented = hierarchyVersion != Transform::hierarchyVersion();
    hierarchyVersion = Transform::hierarchyVersion();
    // Colliders go first: attaching or reshaping them marks bodies dirty, and the body pass then
    // rebuilds those before the step.
    colliders.ForEach([&](ColliderState& cs) { SyncCollider(cs, reparented); });
    bodies.ForEach([&](BodyState& bs) { SyncBody(bs); });
}

void PhysicsWorld::Impl::DetachCollidersBelow(Transform* t) {
    // Covers the object itself and its whole subtree, including parts under other bodies; the next
    // sync finds the nearest body for each again.
    for (const auto& comp : t->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->state_.ptr && c->world_ == &owner)
            Detach(*c->state_.ptr);
    for (Transform* child : t->children()) DetachCollidersBelow(child);
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int child) const {
    // Gives null when the part cannot be told: a body with several members and no valid child
    // index, or a slot whose collider was detached. A body with one member needs no index.
    if (o->getUserIndex() == detail::kColliderObject) return static_cast<ColliderState*>(o->getUserPointer())->owner;
    if (o->getUserIndex() == detail::kBodyObject) {
        auto* bs = static_cast<BodyState*>(o->getUserPointer());
        if (child >= 0 && child < static_cast<int>(bs->members.size())) return bs->members[static_cast<size_t>(child)];
        return bs->members.size() == 1 ? bs->members[0] : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
    impl_->world.setGravity(bt::ToBt(Physics::gravity));
    // Bullet then updates the boxes of active objects only, so code that moves a static or
    // sleeping object must update its box itself.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.getPairCache()->setOverlapFilterCallback(impl_.get());
    // Starts at the current version, as there are no pairs yet that were filtered with an older
    // matrix.
    impl_->matrixVersion = detail::LayerMatrixVersion();
    if (Engine::Exists())
        Engine::Current().AddHook("engine.physics", FramePhase::Physics, [] {
            // The hook holds no pointer to a world but looks the worlds up in each frame phase, so
            // it does not depend on this one staying alive.
            Engine& e = Engine::Current();
            for (Scene* s : {e.activeScene(), e.persistentScene()})
                if (s)
                    if (auto* w = s->FindExt<PhysicsWorld>()) w->Step(Time::fixedDeltaTime);
        });
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered belongs to objects that moved to another scene (kept across a
    // load): they go quietly, into that scene's world.
    std::vector<Rigidbody*> bodies;
    // Owners are listed first, because Remove releases the very records that ForEach walks over.
    std::vector<Collider*> colliders;
    impl_->bodies.ForEach([&](BodyState& bs) { bodies.push_back(bs.owner); });
    impl_->colliders.ForEach([&](ColliderState& cs) { colliders.push_back(cs.owner); });
    // Everything is taken out before anything is added elsewhere, since Add ignores a component
    // that still has a record. Passing false sends no trigger exits.
    for (Collider* c : colliders) Remove(c, false);
    for (Rigidbody* b : bodies) Remove(b);
    for (Rigidbody* b : bodies)
        if (b->gameObject()->scene() != &scene_)
            if (PhysicsWorld* w = For(b)) w->Add(b);
    for (Collider* c : colliders)
        if (c->gameObject()->scene() != &scene_)
            if (PhysicsWorld* w = For(c)) w->Add(c);
}

PhysicsWorld* PhysicsWorld::For(const Component* c) {
    // Templates and objects without a scene take no part in physics, so callers must expect null.
    GameObject* go = c->gameObject();
    if (!go || !go->scene() || go->isTemplate()) return nullptr;
    return &go->scene()->Ext<PhysicsWorld>();
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &impl_->world; }
int PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::awakeBodyCount() const { return impl_->awakeBodies; }
int PhysicsWorld::overlappingPairCount() const { return impl_->world.getPairCache()->getNumOverlappingPairs(); }

void PhysicsWorld::SyncTransforms() {
    // Objects that moved to another scene (kept across loads) go to that scene's world.
    std::vector<Collider*> movedColliders;
    // Collected first, because Remove releases records and must not run inside ForEach.
    std::vector<Rigidbody*> movedBodies;
    impl_->colliders.ForEach([&](ColliderState& cs) {
        if (cs.owner->gameObject()->scene() != &scene_) movedColliders.push_back(cs.owner);
    });
    impl_->bodies.ForEach([&](BodyState& bs) {
        if (bs.owner->gameObject()->scene() != &scene_) movedBodies.push_back(bs.owner);
    });
    // Removing a body detaches its colliders but leaves them registered here; those that moved
    // along follow in the next loop, without trigger exits.
    for (Rigidbody* b : movedBodies) {
        Remove(b);
        if (PhysicsWorld* w = For(b)) w->Add(b);
    }
    for (Collider* c : movedColliders) {
        Remove(c, false);
        if (PhysicsWorld* w = For(c)) w->Add(c);
    }
    impl_->Sync();
}

void PhysicsWorld::MarkDirty(Rigidbody* b) {
    if (b->state_.ptr && b->world_ == this) b->state_.ptr->dirty = true;
}

void PhysicsWorld::AttachAction(Rigidbody* body, btActionInterface* action) {
    if (!body || !body->state_.ptr || body->world_ != this) return;
    BodyState& bs = *body->state_.ptr;
    // The pointer is kept here and in Bullet's world but not owned: detach the action before
    // destroying it.
    bs.actions.push_back(action);
    impl_->world.addAction(action);
    // The action pushes the body outside contacts (a vehicle's wheels): asleep it would not feel it.
    bs.body->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::DetachAction(btActionInterface* action) {
    impl_->bodies.ForEach([&](BodyState& bs) {
        // When its last action goes, the body may sleep again. The state has to be forced, because
        // setActivationState does not leave DISABLE_DEACTIVATION.
        if (std::erase(bs.actions, action) && bs.actions.empty()) bs.body->forceActivationState(ACTIVE_TAG);
    });
    impl_->world.removeAction(action);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) const { return impl_->ColliderOf(o, child); }
Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) const { return InfoOf(o).body; }

void PhysicsWorld::Add(Collider* c) {
    if (c->state_.ptr) return;
    ColliderState* cs = impl_->colliders.Make();
    cs->owner = c;
    // A rising number that later fixes the collider's place among the parts of its body.
    cs->serial = ++impl_->serials;
    c->state_.ptr = cs;
    c->world_ = this;
    // It enters Bullet at the next sync, where it then stands: a copy is placed only after
    // Instantiate has awakened it, and thousands entered at the template's spot would all meet.
}

void PhysicsWorld::Add(Rigidbody* b) {
    if (b->state_.ptr) return;
    BodyState* bs = impl_->bodies.Make();
    bs->owner = b;
    // Made without a shape and not yet in the world; BuildBody supplies both, along with the
    // inertia.
    btRigidBody::btRigidBodyConstructionInfo info(b->mass(), nullptr, nullptr);
    info.m_friction = 0.6f;
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserIndex(detail::kBodyObject);
    bs->body->setUserPointer(bs);
    bs->body->setWorldTransform(bt::ToBt(b->transform()->position(), b->transform()->rotation()));
    bs->body->setInterpolationWorldTransform(bs->body->getWorldTransform());
    // The component keeps the velocities while no world holds it, so a body taken out by Remove
    // and added elsewhere moves on at the same speed.
    bs->body->setLinearVelocity(bt::ToBt(b->velocity_));
    bs->body->setAngularVelocity(bt::AxialToBt(b->angularVelocity_));
    b->state_.ptr = bs;
    b->world_ = this;
    // Colliders below it now belong to it; they and the body enter Bullet at the next sync.
    impl_->DetachCollidersBelow(b->transform());
}

void PhysicsWorld::Remove(Rigidbody* b) {
    BodyState* bs = b->state_.ptr;
    if (!bs || b->world_ != this) return;
    // Actions leave first, so that none is left in Bullet's world to work on a body that is gone.
    for (btActionInterface* a : bs->actions) impl_->world.removeAction(a);
    bs->actions.clear();
    // Saved before the Bullet body is released; Add reads them back.
    b->velocity_ = bt::FromBt(bs->body->getLinearVelocity());
    b->angularVelocity_ = bt::AxialFromBt(bs->body->getAngularVelocity());
    if (bs->inWorld) {
        impl_->WakeAround(bs->body.get());
        impl_->world.removeRigidBody(bs->body.get());
    }
    // Its colliders are re-attached (static, or to a body above) at the next sync.
    while (!bs->attached.empty()) impl_->Detach(*bs->attached.back());
    b->state_.ptr = nullptr;
    b->world_ = nullptr;
    impl_->bodies.Release(bs);
}

void PhysicsWorld::Remove(Collider* c, bool notify) {
    ColliderState* cs = c->state_.ptr;
    if (!cs || c->world_ != this) return;
    // Detach comes before the release, as the body's attached list still points to this record.
    impl_->Detach(*cs);
    c->state_.ptr = nullptr;
    c->world_ = nullptr;
    impl_->colliders.Release(cs);
    // Done even when nobody is to be told, or the collider's overlaps and touches would live on
    // into the next step.
    std::span<const ObjectId> ended = impl_->contacts.Forget(c->id());
    if (!notify || ended.empty()) return;
    // A callback may take out another collider (which forgets into the same buffer): keep a copy.
    std::vector<ObjectId> others(ended.begin(), ended.end());
    ObjectId self = c->id();
    for (ObjectId o : others) {
        // Both sides are resolved anew in each round, since a callback may have destroyed either.
        auto* a = dynamic_cast<Collider*>(Object::Resolve(self));
        auto* b = dynamic_cast<Collider*>(Object::Resolve(o));
        if (a && b) detail::SendTrigger(a, b, TriggerPhase::Exit);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) { Deliver(Simulate(dt)); }

PhysicsEvents PhysicsWorld::Simulate(float dt) {
    SyncTransforms();
    Impl& im = *impl_;
    im.awakeBodies = 0;
    im.bodies.ForEach([&](BodyState& bs) {
        // Taken after the sync, which may wake bodies, and before the step, which may put them to
        // sleep. The checks after the step rely on this value.
        bs.awake = bs.body->isActive();
        im.awakeBodies += bs.awake;
        // The solver changes velocities on impact, so collision events report the ones from before
        // the step.
        bs.preStepVelocity = bt::FromBt(bs.body->getLinearVelocity());
    });
    // With 0 substeps Bullet takes one step of exactly dt and keeps no leftover time of its own.
    im.world.stepSimulation(dt, 0, dt);
    ++im.steps;

    // Bullet to Transforms, for the bodies it moved.
    im.bodies.ForEach([](BodyState& bs) {
        Rigidbody* rb = bs.owner;
        // Kinematic bodies follow their Transform, not the other way round. A sleeper is skipped
        // unless something woke it during the step.
        if (rb->isKinematic() || (!bs.awake && !bs.body->isActive())) return;
        const btTransform& tr = bs.body->getWorldTransform();
        Transform* t = rb->transform();
        t->SetPositionAndRotation(bt::FromBt(tr.getOrigin()), bt::FromBt(tr.getRotation()));
        bs.written = true;
        // Read back from the Transform, because going through the parent's frame may round the
        // numbers. The values from Bullet could differ slightly, and the next sync would take that
        // for a move by the game.
        bs.writtenPos = t->position();
        bs.writtenRot = t->rotation();
    });

    // Must run before EndStep, since its Touching check asks about the step before.
    im.Gather();
    // A touch between sleepers was not looked at: it goes on.
    im.MakeEvents(im.contacts.EndStep(
        [&](ColliderPair p) { return !im.ColliderSteppedAwake(p.a) && !im.ColliderSteppedAwake(p.b); }));
    return {im.triggerEvents, im.collisionEvents, im.contactData};
}

void PhysicsWorld::Impl::Gather() {
    // The entries point into Bullet's manifolds, so they are good only until Bullet steps again;
    // MakeEvents uses them within the same step.
    seenPoints.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!SteppedAwake(o0) && !SteppedAwake(o1)) continue;  // both asleep: Bullet kept its old points
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // For a compound the contact's index names the child, which leads to the collider of
            // that part.
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            ColliderPair pair = ColliderPair::Of(c0->id(), c1->id());
            if (c0->isTrigger || c1->isTrigger) {
                // Bullet keeps points with a small gap too; a trigger counts as overlapped only
                // from distance 0 down.
                if (pt.getDistance() <= 0.f) contacts.SeeOverlap(pair);
                continue;
            }
            // A pair already touching stays so while Bullet keeps its points; a new one must touch.
            if (!contacts.Touching(pair) && pt.getDistance() > kTouching) continue;
            // The pair puts the smaller id first, which need not be Bullet's body 0. Objects are
            // stored in pair order, and the flag keeps Bullet's order for the normals.
            bool flipped = pair.a != c0->id();
            // The index is the place that the push_back below fills, so the two must stay
            // together.
            contacts.SeeTouch(pair, static_cast<uint32_t>(seenPoints.size()));
            seenPoints.push_back({&pt, flipped ? o1 : o0, flipped ? o0 : o1, flipped});
        }
    }
}

void PhysicsWorld::Impl::MakeEvents(const detail::ContactDiff::Changes& changes) {
    triggerEvents.clear();
    for (ColliderPair p : changes.entered) triggerEvents.push_back({p.a, p.b, TriggerPhase::Enter});
    // Staying includes the overlaps that just began, so a new one gets an enter and a stay in the
    // same step.
    for (ColliderPair p : changes.staying) triggerEvents.push_back({p.a, p.b, TriggerPhase::Stay});
    for (ColliderPair p : changes.exited) triggerEvents.push_back({p.a, p.b, TriggerPhase::Exit});

    // Collisions: pairs that start touching, when one side is a dynamic body; each side is told.
    collisionEvents.clear();
    contactData.clear();
    auto velocityOf = [](Rigidbody* r) { return r && r->state_.ptr ? r->state_.ptr->preStepVelocity : Vector3{}; };
    for (const detail::ContactDiff::Touch& t : changes.began) {
        // All points of a touch belong to the same two objects, so the first is enough to find the
        // bodies.
        const SeenPoint& first = seenPoints[t.points.front()];
        Rigidbody* bodies[2] = {InfoOf(first.objectA).body, InfoOf(first.objectB).body};
        bool dynamic = (bodies[0] && !bodies[0]->isKinematic()) || (bodies[1] && !bodies[1]->isKinematic());
        if (!dynamic) continue;
        const ObjectId ids[2] = {t.pair.a, t.pair.b};
        for (int side = 0; side < 2; ++side) {
            Rigidbody* selfBody = bodies[side];
            Rigidbody* otherBody = bodies[1 - side];
            // No callback has run since the contacts were gathered, so both colliders still
            // resolve.
            auto* self = static_cast<Collider*>(Object::Resolve(ids[side]));
            CollisionEvent e;
            e.receiver = selfBody ? selfBody->gameObject()->id() : self->gameObject()->id();
            e.self = ids[side];
            e.other = ids[1 - side];
            e.otherBody = otherBody ? otherBody->id() : ObjectId{};
            // A receiver falling at -5 onto something at rest gets +5 on that axis.
            e.relativeVelocity = velocityOf(otherBody) - velocityOf(selfBody);
            // Each side gets its own run of contacts, because points and normals differ between
            // the two: a touch with 4 points fills 8 entries.
            e.firstContact = static_cast<uint32_t>(contactData.size());
            for (uint32_t index : t.points) {
                const SeenPoint& sp = seenPoints[index];
                const btManifoldPoint& p = *sp.point;
                // Bullet's normal points from its body 1 to its body 0; ours from the other side to
                // the receiver. The receiver is Bullet's body 0 when it is side a, unflipped.
                bool receiverIsBody0 = (side == 0) != sp.flipped;
                // With side 0 and flipped set, the receiver is Bullet's body 1, so the normal is
                // turned round. The point is likewise taken on the receiver's own surface.
                Vector3 n = bt::FromBt(p.m_normalWorldOnB);
                ContactData d;
                d.normal = receiverIsBody0 ? n : -n;
                d.point = bt::FromBt(receiverIsBody0 ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
                d.separation = p.getDistance();
                contactData.push_back(d);
            }
            e.contactCount = static_cast<uint32_t>(contactData.size()) - e.firstContact;
            collisionEvents.push_back(e);
        }
    }
}

}  // namespace engine
