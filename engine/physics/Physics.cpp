/*
 * Answers the static physics calls by passing them to the physics world of the active scene, and
 * keeps the one layer matrix that all worlds read. The matrix is 32 masks of 32 bits. A change to
 * it also raises a version number, which a world compares at its next sync to learn that its pairs
 * must be filtered again. With no engine or no active scene, queries report no hit or a count of
 * zero.
 */
#include "engine/physics/Physics.hpp"

#include <array>
#include <cstdint>

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {
std::array<uint32_t, 32>& Matrix() {
    static std::array<uint32_t, 32> m = [] {
        std::array<uint32_t, 32> a{};
        a.fill(0xffffffffu);
        return a;
    }();
    return m;
}
uint32_t& Version() {
    static uint32_t v = 0;
    return v;
}
PhysicsWorld* ActiveWorld() {
    if (!Engine::Exists() || !Engine::Current().activeScene()) return nullptr;
    return &Engine::Current().activeScene()->Ext<PhysicsWorld>();
}
}  // namespace

namespace detail {
/// Bit b of entry a: layers a and b collide.
uint32_t LayerCollisionMask(int layer) { return layer >= 0 && layer < 32 ? Matrix()[static_cast<size_t>(layer)] : 0u; }
uint32_t LayerMatrixVersion() { return Version(); }
}  // namespace detail

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    if (!w) return false;
    // The caller's choice goes before the global setting: with Ignore this is false even while
    // queriesHitTriggers is true.
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return w->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = Matrix();
    // Raised for each call with valid layers, even when the bits stay as they were.
    ++Version();
    if (ignore) {
        // Both entries are written to keep the matrix symmetric, because the pair filter reads
        // just one of them. Ignoring layers 3 and 5 clears bit 5 of entry 3 and bit 3 of entry 5.
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (Matrix()[static_cast<size_t>(a)] & (1u << b)) == 0;
}

void Physics::ResetLayerCollisions() {
    Matrix().fill(0xffffffffu);
    ++Version();
}

void Physics::InjectCollision(GameObject* receiver, const Collision& collision) {
    if (!receiver) return;
    // Ids are collected first, since a callback may change the component list or destroy the
    // receiver; each id is resolved again right before its call.
    std::vector<ObjectId> ids;
    for (const auto& c : receiver->components())
        if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* b = dynamic_cast<Behaviour*>(Object::Resolve(id))) b->OnCollisionEnter(collision);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

int Physics::OverlappingPairCount() {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->overlappingPairCount() : 0;
}

}  // namespace engine
