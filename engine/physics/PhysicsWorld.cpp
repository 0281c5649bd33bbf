#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

struct PhysicsWorld::Impl {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    int steps = 0;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : impl_->colliders) c->world_ = nullptr;
    for (Rigidbody* b : impl_->bodies) b->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::For(const Component* c) {
    GameObject* go = c->gameObject();
    if (!go || !go->scene() || go->isTemplate()) return nullptr;
    return &go->scene()->Ext<PhysicsWorld>();
}

void PhysicsWorld::Step(float) { ++impl_->steps; }
void PhysicsWorld::SyncTransforms() {}
bool PhysicsWorld::Raycast(Vector3, Vector3, RaycastHit&, float, int, bool) { return false; }
int PhysicsWorld::overlappingPairCount() const { return 0; }
int PhysicsWorld::stepCount() const { return impl_->steps; }
btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return nullptr; }

void PhysicsWorld::Add(Collider* c) {
    c->world_ = this;
    impl_->colliders.push_back(c);
}
void PhysicsWorld::Remove(Collider* c, bool) {
    std::erase(impl_->colliders, c);
    c->world_ = nullptr;
}
void PhysicsWorld::Add(Rigidbody* b) {
    b->world_ = this;
    impl_->bodies.push_back(b);
}
void PhysicsWorld::Remove(Rigidbody* b) {
    std::erase(impl_->bodies, b);
    b->world_ = nullptr;
}

}  // namespace engine
