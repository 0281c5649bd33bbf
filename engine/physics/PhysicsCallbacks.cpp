// The one place where the physics step's events reach behaviours. A callback may disable, deactivate
// or destroy the objects of the events still to come; each is checked again before it is told.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WorldState.hpp"

namespace engine {

namespace detail {

namespace {

// Ids of the behaviours being told, as a stack: a callback may end an overlap, which tells other
// behaviours before the first list is done.
std::vector<ObjectId>& ReceiverStack() {
    static std::vector<ObjectId> ids;
    return ids;
}

// Every behaviour of the object hears about it (disabled ones too, as the engine does), in the
// order they were added; an object made inactive meanwhile hears nothing.
template <class F>
void ForBehaviours(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<ObjectId>& ids = ReceiverStack();
    const size_t base = ids.size();
    struct Pop {
        std::vector<ObjectId>& ids;
        size_t base;
        ~Pop() { ids.resize(base); }
    } pop{ids, base};
    for (const auto& c : go->components())
        if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    const size_t end = ids.size();
    for (size_t i = base; i < end; ++i)
        if (auto* b = dynamic_cast<Behaviour*>(Object::Resolve(ids[i])); b && b->gameObject()->activeInHierarchy())
            f(b);
}

void TriggerSide(Collider* self, ObjectId otherId, TriggerPhase phase) {
    // The collider's object and, when different, the object of the body it moves with.
    ObjectId receivers[2] = {self->gameObject()->id(), ObjectId{}};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
        receivers[1] = rb->gameObject()->id();
    for (ObjectId r : receivers) {
        if (r.null()) continue;
        ForBehaviours(dynamic_cast<GameObject*>(Object::Resolve(r)), [&](Behaviour* b) {
            auto* other = dynamic_cast<Collider*>(Object::Resolve(otherId));
            if (!other) return;
            switch (phase) {
                case TriggerPhase::Enter:
                    b->OnTriggerEnter(other);
                    break;
                case TriggerPhase::Stay:
                    b->OnTriggerStay(other);
                    break;
                case TriggerPhase::Exit:
                    b->OnTriggerExit(other);
                    break;
            }
        });
    }
}

}  // namespace

void SendTrigger(Collider* a, Collider* b, TriggerPhase phase) {
    ObjectId ia = a->id(), ib = b->id();
    TriggerSide(a, ib, phase);
    if (auto* bb = dynamic_cast<Collider*>(Object::Resolve(ib)); bb && Object::Resolve(ia)) TriggerSide(bb, ia, phase);
}

}  // namespace detail

void PhysicsWorld::Deliver(const PhysicsEvents& events) {
    for (const TriggerEvent& e : events.triggers) {
        // An enter or stay whose overlap a callback ended meanwhile (by disabling a side) is dropped.
        if (e.phase != TriggerPhase::Exit && !impl_->contacts.Overlapping({e.a, e.b})) continue;
        auto* a = dynamic_cast<Collider*>(Object::Resolve(e.a));
        auto* b = dynamic_cast<Collider*>(Object::Resolve(e.b));
        if (a && b) detail::SendTrigger(a, b, e.phase);
    }
    Collision& c = impl_->collision;
    for (const CollisionEvent& e : events.collisions) {
        // The other side may be gone by now (a callback destroyed it): then nothing is reported.
        auto* other = dynamic_cast<Collider*>(Object::Resolve(e.other));
        if (!other) continue;
        auto* self = dynamic_cast<Collider*>(Object::Resolve(e.self));
        c.collider = other;
        c.rigidbody = dynamic_cast<Rigidbody*>(Object::Resolve(e.otherBody));
        c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other->gameObject();
        c.transform = c.gameObject->transform();
        c.relativeVelocity = e.relativeVelocity;
        c.contacts.clear();
        for (const ContactData& d : events.contacts.subspan(e.firstContact, e.contactCount))
            c.contacts.push_back({d.point, d.normal, d.separation, self, other});
        detail::ForBehaviours(dynamic_cast<GameObject*>(Object::Resolve(e.receiver)),
                              [&](Behaviour* b) { b->OnCollisionEnter(c); });
    }
}

}  // namespace engine
