#include "engine/physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace detail {
uint32_t LayerCollisionMask(int layer);
uint32_t LayerMatrixVersion();
void SendTriggerExit(Collider* a, Collider* b);

enum class Attach { None, Compound, Own };
enum : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderState {
    Collider* owner = nullptr;
    Attach mode = Attach::None;
    Rigidbody* body = nullptr;  // the body it moves with; null: static
    bool trigger = false;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static rigid body or trigger object (mode Own)
    Vector3 centre, size, scale;                // as last built
    Vector3 pos;
    Quaternion rot;
    bool placed = false;
    int layer = 0;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<Collider*> members;  // child i of the compound
    std::vector<btActionInterface*> actions;
    bool dirty = true;
    bool inWorld = false;
    bool written = false;
    Vector3 writtenPos;
    Quaternion writtenRot;
    Vector3 preStepVelocity;
    int layer = 0;
};
btRigidBody* BulletBodyOf(const BodyState* s) { return s->body.get(); }
}  // namespace detail

using detail::Attach;
using detail::BodyState;
using detail::ColliderState;

namespace {

using PairKey = std::pair<ObjectId, ObjectId>;
PairKey Key(const Collider* a, const Collider* b) {
    ObjectId x = a->id(), y = b->id();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

btBoxShape* MakeBox(Vector3 size, Vector3 scale) {
    btVector3 half(std::max(std::fabs(size.x * scale.x) * 0.5f, 1e-3f), std::max(std::fabs(size.y * scale.y) * 0.5f, 1e-3f),
                   std::max(std::fabs(size.z * scale.z) * 0.5f, 1e-3f));
    auto* box = new btBoxShape(half);
    // Bullet keeps the outer size and rounds corners by the margin: keep it small for thin boxes.
    btScalar smallest = std::min({half.x(), half.y(), half.z()});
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

constexpr float kTouching = 0.005f;  // a solid contact within this gap counts as touching

}  // namespace

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    explicit Impl(PhysicsWorld& w) : owner(w) {}

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<ColliderState*> colliders;  // registration order
    std::vector<BodyState*> bodies;
    // Overlapping pairs (one of them a trigger), each with the number of its entry: exits go out in
    // the order of entry, which does not hang on how object ids were handed out.
    std::map<PairKey, uint64_t> triggerPairs;
    uint64_t entries = 0;
    std::set<PairKey> collisionPairs;       // touching solids
    uint32_t matrixVersion = 0;
    int steps = 0;

    // ---- what a Bullet object stands for ----
    struct Info {
        Rigidbody* body = nullptr;
        bool moves = false;
        int layer = 0;
    };
    static Info InfoOf(const btCollisionObject* o) {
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

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Info a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Info b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a.moves && !b.moves) return false;          // two static things never meet
        if (a.body && a.body == b.body) return false;    // parts of one body
        return (detail::LayerCollisionMask(a.layer) >> b.layer) & 1u;
    }

    Rigidbody* RegisteredBody(const Collider* c) const {
        for (Transform* t = c->transform(); t; t = t->parent())
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->state_.ptr && rb->world_ == &owner)
                return rb;
        return nullptr;
    }

    // ---- colliders ----
    void Detach(ColliderState& cs) {
        if (cs.mode == Attach::Own && cs.object) {
            world.removeCollisionObject(cs.object.get());
            cs.object.reset();
            cs.shape.reset();
        } else if (cs.mode == Attach::Compound && cs.body && cs.body->state_.ptr) {
            BodyState& bs = *cs.body->state_.ptr;
            bs.dirty = true;
            std::replace(bs.members.begin(), bs.members.end(), static_cast<Collider*>(cs.owner),
                         static_cast<Collider*>(nullptr));
        }
        cs.mode = Attach::None;
        cs.body = nullptr;
        cs.placed = false;
    }

    void AttachCollider(ColliderState& cs, Rigidbody* rb) {
        Collider* c = cs.owner;
        cs.body = rb;
        cs.trigger = c->isTrigger;
        c->LocalBox(cs.centre, cs.size);
        cs.scale = c->transform()->lossyScale();
        cs.layer = c->gameObject()->layer;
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
            cs.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                         (rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
            cs.object->setWorldTransform(bt::ToBt(cs.pos, cs.rot));
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, cs.shape.get());
            info.m_startWorldTransform = bt::ToBt(cs.pos, cs.rot);
            info.m_friction = 0.6f;
            cs.object = std::make_unique<btRigidBody>(info);
        }
        cs.object->setUserIndex(detail::kColliderObject);
        cs.object->setUserPointer(&cs);
        cs.object->setActivationState(DISABLE_DEACTIVATION);
        if (auto* rbody = btRigidBody::upcast(cs.object.get()))
            world.addRigidBody(rbody, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(cs.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    void SyncCollider(ColliderState& cs) {
        Collider* c = cs.owner;
        Rigidbody* rb = RegisteredBody(c);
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
            if (reshaped) {
                cs.centre = centre;
                cs.size = size;
                cs.scale = scale;
                rb->state_.ptr->dirty = true;
            }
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
            world.refreshBroadphaseProxy(cs.object.get());
        }
        Vector3 p;
        Quaternion q;
        ColliderPose(c, p, q);
        if (!cs.placed || !(p == cs.pos) || !(q == cs.rot)) {
            cs.pos = p;
            cs.rot = q;
            cs.placed = true;
            cs.object->setWorldTransform(bt::ToBt(p, q));
            world.updateSingleAabb(cs.object.get());
        }
    }

    // ---- bodies ----
    void BuildBody(BodyState& bs) {
        Rigidbody* rb = bs.owner;
        btRigidBody* body = bs.body.get();
        if (bs.inWorld) {
            world.removeRigidBody(body);
            bs.inWorld = false;
        }
        bs.members.clear();
        bs.shapes.clear();
        bs.compound = std::make_unique<btCompoundShape>(true);
        Transform* bt0 = rb->transform();
        Vector3 bodyPos = bt0->position();
        Quaternion invBody = Quaternion::Inverse(bt0->rotation());
        for (ColliderState* cs : colliders) {
            if (cs->mode != Attach::Compound || cs->body != rb) continue;
            Vector3 p;
            Quaternion q;
            ColliderPose(cs->owner, p, q);
            bs.shapes.emplace_back(MakeBox(cs->size, cs->scale));
            // The child's pose relative to the body, in Bullet's frame.
            bs.compound->addChildShape(bt::ToBt(invBody * (p - bodyPos), invBody * q), bs.shapes.back().get());
            bs.members.push_back(cs->owner);
        }
        bool solid = !bs.members.empty();
        if (!bs.empty) bs.empty = std::make_unique<btEmptyShape>();
        btCollisionShape* shape = solid ? static_cast<btCollisionShape*>(bs.compound.get()) : bs.empty.get();
        body->setCollisionShape(shape);

        bool kinematic = rb->isKinematic();
        btScalar mass = kinematic ? 0.f : rb->mass();
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (solid) bs.compound->calculateLocalInertia(mass, inertia);
            else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a small ball
        }
        int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                  btCollisionObject::CF_STATIC_OBJECT |
                                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        body->setDamping(1.f - std::exp(-std::max(rb->drag(), 0.f)), 1.f - std::exp(-std::max(rb->angularDrag(), 0.f)));
        body->setFlags(rb->useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        body->setActivationState(DISABLE_DEACTIVATION);
        bs.layer = rb->gameObject()->layer;
        world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        body->setGravity(rb->useGravity() ? world.getGravity() : btVector3(0, 0, 0));
        bs.inWorld = true;
        bs.dirty = false;
    }

    void SyncBody(BodyState& bs) {
        if (bs.dirty) BuildBody(bs);
        Rigidbody* rb = bs.owner;
        btRigidBody* body = bs.body.get();
        if (bs.layer != rb->gameObject()->layer) {
            bs.layer = rb->gameObject()->layer;
            world.refreshBroadphaseProxy(body);
        }
        Transform* t = rb->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (rb->isKinematic()) {
            body->setWorldTransform(bt::ToBt(p, q));
        } else if (!bs.written || !(p == bs.writtenPos) || !(q == bs.writtenRot)) {
            // Moved by the game since the last step: teleport, keeping the velocity.
            body->setWorldTransform(bt::ToBt(p, q));
            body->setInterpolationWorldTransform(body->getWorldTransform());
            bs.written = true;
            bs.writtenPos = p;
            bs.writtenRot = q;
        }
    }

    void Sync() {
        if (matrixVersion != detail::LayerMatrixVersion()) {
            matrixVersion = detail::LayerMatrixVersion();
            for (int i = 0; i < world.getNumCollisionObjects(); ++i)
                world.refreshBroadphaseProxy(world.getCollisionObjectArray()[i]);
        }
        for (ColliderState* cs : colliders) SyncCollider(*cs);
        for (BodyState* bs : bodies) SyncBody(*bs);
    }

    // ---- contacts ----
    Collider* ColliderOf(const btCollisionObject* o, int child) const {
        if (o->getUserIndex() == detail::kColliderObject) return static_cast<ColliderState*>(o->getUserPointer())->owner;
        if (o->getUserIndex() == detail::kBodyObject) {
            auto* bs = static_cast<BodyState*>(o->getUserPointer());
            if (child >= 0 && child < static_cast<int>(bs->members.size())) return bs->members[static_cast<size_t>(child)];
            return bs->members.size() == 1 ? bs->members[0] : nullptr;
        }
        return nullptr;
    }
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
    impl_->world.setGravity(bt::ToBt(Physics::gravity));
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.getPairCache()->setOverlapFilterCallback(impl_.get());
    impl_->matrixVersion = detail::LayerMatrixVersion();
    if (Engine::Exists())
        Engine::Current().AddHook("engine.physics", FramePhase::Physics, [] {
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
    std::vector<Collider*> colliders;
    for (BodyState* bs : impl_->bodies) bodies.push_back(bs->owner);
    for (ColliderState* cs : impl_->colliders) colliders.push_back(cs->owner);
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
    GameObject* go = c->gameObject();
    if (!go || !go->scene() || go->isTemplate()) return nullptr;
    return &go->scene()->Ext<PhysicsWorld>();
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &impl_->world; }
int PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::overlappingPairCount() const {
    return impl_->world.getPairCache()->getNumOverlappingPairs();
}

void PhysicsWorld::SyncTransforms() {
    // Objects that moved to another scene (kept across loads) go to that scene's world.
    std::vector<Collider*> movedColliders;
    std::vector<Rigidbody*> movedBodies;
    for (ColliderState* cs : impl_->colliders)
        if (cs->owner->gameObject()->scene() != &scene_) movedColliders.push_back(cs->owner);
    for (BodyState* bs : impl_->bodies)
        if (bs->owner->gameObject()->scene() != &scene_) movedBodies.push_back(bs->owner);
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
    body->state_.ptr->actions.push_back(action);
    impl_->world.addAction(action);
}

void PhysicsWorld::DetachAction(btActionInterface* action) {
    for (BodyState* bs : impl_->bodies) std::erase(bs->actions, action);
    impl_->world.removeAction(action);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) const { return impl_->ColliderOf(o, child); }
Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) const { return Impl::InfoOf(o).body; }

void PhysicsWorld::Add(Collider* c) {
    if (c->state_.ptr) return;
    auto* cs = new ColliderState;
    cs->owner = c;
    c->state_.ptr = cs;
    c->world_ = this;
    impl_->colliders.push_back(cs);
    impl_->SyncCollider(*cs);
}

void PhysicsWorld::Add(Rigidbody* b) {
    if (b->state_.ptr) return;
    auto* bs = new BodyState;
    bs->owner = b;
    btRigidBody::btRigidBodyConstructionInfo info(b->mass(), nullptr, nullptr);
    info.m_friction = 0.6f;
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserIndex(detail::kBodyObject);
    bs->body->setUserPointer(bs);
    bs->body->setWorldTransform(bt::ToBt(b->transform()->position(), b->transform()->rotation()));
    bs->body->setInterpolationWorldTransform(bs->body->getWorldTransform());
    bs->body->setLinearVelocity(bt::ToBt(b->velocity_));
    bs->body->setAngularVelocity(bt::AxialToBt(b->angularVelocity_));
    b->state_.ptr = bs;
    b->world_ = this;
    impl_->bodies.push_back(bs);
    // Colliders below it now belong to it.
    for (ColliderState* cs : impl_->colliders)
        if (cs->owner->transform()->IsChildOf(b->transform()) || cs->owner->gameObject() == b->gameObject())
            impl_->SyncCollider(*cs);
    impl_->BuildBody(*bs);
    impl_->SyncBody(*bs);
}

void PhysicsWorld::Remove(Rigidbody* b) {
    BodyState* bs = b->state_.ptr;
    if (!bs || b->world_ != this) return;
    for (btActionInterface* a : bs->actions) impl_->world.removeAction(a);
    bs->actions.clear();
    b->velocity_ = bt::FromBt(bs->body->getLinearVelocity());
    b->angularVelocity_ = bt::AxialFromBt(bs->body->getAngularVelocity());
    if (bs->inWorld) impl_->world.removeRigidBody(bs->body.get());
    for (ColliderState* cs : impl_->colliders)
        if (cs->body == b) impl_->Detach(*cs);  // re-attached (static, or to a body above) at the next sync
    std::erase(impl_->bodies, bs);
    b->state_.ptr = nullptr;
    b->world_ = nullptr;
    delete bs;
}

void PhysicsWorld::Remove(Collider* c, bool notify) {
    ColliderState* cs = c->state_.ptr;
    if (!cs || c->world_ != this) return;
    impl_->Detach(*cs);
    std::erase(impl_->colliders, cs);
    c->state_.ptr = nullptr;
    c->world_ = nullptr;
    delete cs;

    std::vector<std::pair<uint64_t, ObjectId>> ended;
    for (auto it = impl_->triggerPairs.begin(); it != impl_->triggerPairs.end();) {
        const PairKey& k = it->first;
        if (k.first == c->id() || k.second == c->id()) {
            ended.push_back({it->second, k.first == c->id() ? k.second : k.first});
            it = impl_->triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ended.begin(), ended.end());
    std::erase_if(impl_->collisionPairs, [&](const PairKey& k) { return k.first == c->id() || k.second == c->id(); });
    if (!notify) return;
    ObjectId self = c->id();
    for (const auto& [seq, o] : ended) {
        auto* a = dynamic_cast<Collider*>(Object::Resolve(self));
        auto* b = dynamic_cast<Collider*>(Object::Resolve(o));
        if (a && b) detail::SendTriggerExit(a, b);
    }
}

// ---------------------------------------------------------------- callbacks

namespace detail {

namespace {
enum class TriggerCall { Enter, Stay, Exit };

// Every behaviour of the object hears about it (disabled ones too, as the engine does), in the
// order they were added; an object made inactive meanwhile hears nothing.
template <class F>
void ForBehaviours(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<ObjectId> ids;
    for (const auto& c : go->components())
        if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* b = dynamic_cast<Behaviour*>(Object::Resolve(id)); b && b->gameObject()->activeInHierarchy()) f(b);
}

void TriggerSide(Collider* self, ObjectId otherId, TriggerCall call) {
    // The collider's object and, when different, the object of the body it moves with.
    std::vector<ObjectId> receivers{self->gameObject()->id()};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
        receivers.push_back(rb->gameObject()->id());
    for (ObjectId r : receivers) {
        auto* go = dynamic_cast<GameObject*>(Object::Resolve(r));
        ForBehaviours(go, [&](Behaviour* b) {
            auto* other = dynamic_cast<Collider*>(Object::Resolve(otherId));
            if (!other) return;
            switch (call) {
                case TriggerCall::Enter: b->OnTriggerEnter(other); break;
                case TriggerCall::Stay: b->OnTriggerStay(other); break;
                case TriggerCall::Exit: b->OnTriggerExit(other); break;
            }
        });
    }
}

void SendTrigger(Collider* a, Collider* b, TriggerCall call) {
    ObjectId ia = a->id(), ib = b->id();
    TriggerSide(a, ib, call);
    if (auto* bb = dynamic_cast<Collider*>(Object::Resolve(ib)); bb && Object::Resolve(ia)) TriggerSide(bb, ia, call);
}
}  // namespace

void SendTriggerExit(Collider* a, Collider* b) { SendTrigger(a, b, TriggerCall::Exit); }

}  // namespace detail

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    Impl& im = *impl_;
    for (BodyState* bs : im.bodies) bs->preStepVelocity = bt::FromBt(bs->body->getLinearVelocity());
    im.world.stepSimulation(dt, 0, dt);
    ++im.steps;

    // Bullet to Transforms.
    for (BodyState* bs : im.bodies) {
        Rigidbody* rb = bs->owner;
        if (rb->isKinematic()) continue;
        const btTransform& tr = bs->body->getWorldTransform();
        Transform* t = rb->transform();
        t->SetPositionAndRotation(bt::FromBt(tr.getOrigin()), bt::FromBt(tr.getRotation()));
        bs->written = true;
        bs->writtenPos = t->position();
        bs->writtenRot = t->rotation();
    }

    // What touches what after this step.
    struct Touch {
        Collider* a;
        Collider* b;
        const btCollisionObject* oa;
        const btCollisionObject* ob;
        std::vector<const btManifoldPoint*> points;
    };
    std::map<PairKey, size_t> touchIndex;
    std::vector<Touch> touches;
    std::set<PairKey> newTriggers;
    std::vector<PairKey> triggerOrder;
    btDispatcher* disp = im.world.getDispatcher();
    for (int i = 0; i < disp->getNumManifolds(); ++i) {
        btPersistentManifold* m = disp->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = im.ColliderOf(o0, pt.m_index0);
            Collider* c1 = im.ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            bool trig = c0->isTrigger || c1->isTrigger;
            if (trig) {
                if (pt.getDistance() > 0.f) continue;
                PairKey key = Key(c0, c1);
                if (newTriggers.insert(key).second) triggerOrder.push_back(key);
                continue;
            }
            PairKey key = Key(c0, c1);
            bool known = im.collisionPairs.count(key) != 0;
            // A pair already touching stays so while Bullet keeps its points; a new one must touch.
            if (!known && pt.getDistance() > kTouching) continue;
            auto [it, fresh] = touchIndex.emplace(key, touches.size());
            if (fresh) touches.push_back({c0, c1, o0, o1, {}});
            touches[it->second].points.push_back(&pt);
        }
    }

    // Collision events: pairs that start touching, when one side is a dynamic body.
    struct Report {
        ObjectId receiver;
        Collision collision;
    };
    std::vector<Report> reports;
    std::set<PairKey> newCollisions;
    for (Touch& t : touches) {
        PairKey key = Key(t.a, t.b);
        newCollisions.insert(key);
        if (im.collisionPairs.count(key)) continue;
        Rigidbody* ra = BodyOf(t.oa);
        Rigidbody* rb = BodyOf(t.ob);
        bool dynamic = (ra && !ra->isKinematic()) || (rb && !rb->isKinematic());
        if (!dynamic) continue;
        auto velocityOf = [&](Rigidbody* r) {
            return r && r->state_.ptr ? r->state_.ptr->preStepVelocity : Vector3{};
        };
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? t.a : t.b;
            Collider* other = side == 0 ? t.b : t.a;
            Rigidbody* selfBody = side == 0 ? ra : rb;
            Rigidbody* otherBody = side == 0 ? rb : ra;
            Collision c;
            c.collider = other;
            c.rigidbody = otherBody;
            c.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
            c.transform = c.gameObject->transform();
            c.relativeVelocity = velocityOf(otherBody) - velocityOf(selfBody);
            for (const btManifoldPoint* p : t.points) {
                ContactPoint cp;
                // Bullet's normal points from body 1 to body 0; ours from the other side to this one.
                Vector3 n = bt::FromBt(p->m_normalWorldOnB);
                cp.normal = side == 0 ? n : -n;
                cp.point = bt::FromBt(side == 0 ? p->getPositionWorldOnA() : p->getPositionWorldOnB());
                cp.separation = p->getDistance();
                cp.thisCollider = self;
                cp.otherCollider = other;
                c.contacts.push_back(cp);
            }
            GameObject* receiver = selfBody ? selfBody->gameObject() : self->gameObject();
            reports.push_back({receiver->id(), std::move(c)});
        }
    }
    im.collisionPairs = std::move(newCollisions);

    // Trigger events: enter for new overlaps, stay for every overlap, exit for those that ended.
    std::vector<PairKey> entered, exited;
    std::vector<std::pair<uint64_t, PairKey>> ended;
    std::map<PairKey, uint64_t> overlapping;
    for (const PairKey& k : triggerOrder) {
        auto old = im.triggerPairs.find(k);
        if (old == im.triggerPairs.end()) {
            entered.push_back(k);
            overlapping.emplace(k, ++im.entries);
        } else {
            overlapping.emplace(k, old->second);
        }
    }
    for (const auto& [k, seq] : im.triggerPairs)
        if (!newTriggers.count(k)) ended.push_back({seq, k});
    std::sort(ended.begin(), ended.end());
    for (const auto& e : ended) exited.push_back(e.second);
    im.triggerPairs = std::move(overlapping);

    auto send = [&](const PairKey& k, detail::TriggerCall call, bool mustStillOverlap) {
        if (mustStillOverlap && !impl_->triggerPairs.count(k)) return;  // ended by a callback meanwhile
        auto* a = dynamic_cast<Collider*>(Object::Resolve(k.first));
        auto* b = dynamic_cast<Collider*>(Object::Resolve(k.second));
        if (a && b) detail::SendTrigger(a, b, call);
    };
    for (const PairKey& k : entered) send(k, detail::TriggerCall::Enter, true);
    for (const PairKey& k : triggerOrder) send(k, detail::TriggerCall::Stay, true);
    for (const PairKey& k : exited) send(k, detail::TriggerCall::Exit, false);

    for (Report& r : reports) {
        // The other side may be gone by now (a callback deactivated it): then nothing is reported.
        if (!Object::Resolve(r.collision.collider->id())) continue;
        auto* go = dynamic_cast<GameObject*>(Object::Resolve(r.receiver));
        detail::ForBehaviours(go, [&](Behaviour* b) { b->OnCollisionEnter(r.collision); });
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Slab test of a segment against a box of half extents `half` with pose `tr`; the entry fraction
// and the entered face's normal (world).
bool SegmentBox(const btVector3& from, const btVector3& to, const btTransform& tr, const btVector3& half,
                btScalar& fraction, btVector3& normal) {
    btTransform inv = tr.inverse();
    btVector3 o = inv(from), d = inv(to) - o;
    btScalar tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        btScalar s1 = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s1 = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s1;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0 || tEnter > 1) return false;  // inside, or beyond the segment
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = tEnter;
    normal = tr.getBasis() * n;
    return true;
}

}  // namespace

bool PhysicsWorld::CastSegment(const btVector3& from, const btVector3& to, const RayFilter& accept, RayHit& hit) const {
    btVector3 dir = to - from;
    btScalar len = dir.length();
    if (len <= 0) return false;
    dir /= len;
    Candidates cb;
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = len;
    impl_->world.getBroadphase()->rayTest(from, to, cb);
    bool found = false;
    btScalar best = 2;
    auto consider = [&](const btCollisionObject* o, Collider* c, const btTransform& tr, const btBoxShape* box) {
        if (!c || !accept(o, c)) return;
        btScalar f;
        btVector3 n;
        if (!SegmentBox(from, to, tr, box->getHalfExtentsWithMargin(), f, n) || f >= best) return;
        best = f;
        found = true;
        hit.collider = c;
        hit.object = o;
        hit.fraction = static_cast<float>(f);
        btVector3 p = from + (to - from) * f;
        for (int i = 0; i < 3; ++i) {
            hit.point[i] = static_cast<float>(p[i]);
            hit.normal[i] = static_cast<float>(n[i]);
        }
    };
    for (const btCollisionObject* o : cb.objects) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape) continue;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            consider(o, impl_->ColliderOf(o, -1), o->getWorldTransform(), static_cast<const btBoxShape*>(shape));
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
                consider(o, impl_->ColliderOf(o, i), o->getWorldTransform() * compound->getChildTransform(i),
                         static_cast<const btBoxShape*>(child));
            }
        }
    }
    return found;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers) {
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.f || !(maxDistance > 0.f)) return false;
    float len = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    SyncTransforms();
    impl_->world.updateAabbs();
    RayHit h;
    auto accept = [&](const btCollisionObject*, Collider* c) {
        if (c->isTrigger && !hitTriggers) return false;
        int layer = c->gameObject()->layer;
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
    };
    if (!CastSegment(bt::ToBt(origin), bt::ToBt(origin + d * len), accept, h)) return false;
    hit.collider = h.collider;
    hit.point = bt::FromBt(btVector3(h.point[0], h.point[1], h.point[2]));
    hit.normal = bt::FromBt(btVector3(h.normal[0], h.normal[1], h.normal[2]));
    hit.distance = h.fraction * len;
    return true;
}

}  // namespace engine
