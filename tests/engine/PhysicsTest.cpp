/*
 * Checks the physics layer on top of Bullet: falling and resting, triggers, collisions, layers,
 * raycasts, sleeping and repeatable results. Most tests build boxes with the fixture's helpers,
 * advance the world by a fixed number of steps and then look at poses or at what a Probe recorded.
 * Some call the world directly, to see a step's events before they are delivered. The layer
 * switches are static state shared by all tests, so they are reset around each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

using namespace engine;

namespace {

// Writes down what the engine tells a behaviour. Enter and exit are kept as text in order of
// arrival, so a test can compare a whole history, while stays are only counted because they come
// every step.
struct Probe : Behaviour {
    ENGINE_COMPONENT(Probe)
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    int stays = 0;
    void OnTriggerEnter(Collider* c) override { events.push_back("enter " + c->name()); }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider* c) override { events.push_back("exit " + c->name()); }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        Physics::ResetLayerCollisions();
        engine = std::make_unique<Engine>(std::vector<SceneInfo>{{"A", nullptr}});
        engine->Boot(0);
    }
    void TearDown() override {
        // The engine goes first, so no world is alive while the layer switches return to their
        // defaults.
        engine.reset();
        Physics::ResetLayerCollisions();
    }
    // The active scene's own world. Objects kept across scenes live in the persistent scene's
    // world and are not counted here.
    PhysicsWorld& world() { return engine->activeScene()->Ext<PhysicsWorld>(); }
    /// Exactly n physics steps (one per frame of the fixed step's length).
    void Steps(int n) {
        // Counts the world's steps and not the frames, so a frame that happens to run no step does
        // not shorten the wait.
        int target = world().stepCount() + n;
        while (world().stepCount() < target) engine->Step(Time::fixedDeltaTime);
    }
    // The position is the centre of the box, so its bottom lies half its height lower.
    static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }
    static Rigidbody* Body(GameObject* go, float mass = 1.f, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return rb;
    }
    // Centred at -0.5 with height 1, its top is at y = 0; a box 1 high therefore rests with its
    // centre at 0.5, the height many tests expect. It has no body and so never moves by itself.
    static GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {50, 1, 50}); }
};

TEST_F(PhysicsTest, DynamicBoxSettlesOnGroundKinematicOneHangs) {
    Ground();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate);
    GameObject* hanging = Box("Hanging", {5, 3, 0}, {1, 1, 1});
    Rigidbody* kin = Body(hanging);
    kin->SetKinematic(true);
    // 150 steps of 0.02 s are 3 s, while a free fall of 2.5 m takes about 0.7 s, which leaves time
    // to come to rest.
    Steps(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    // Compared exactly: the simulation must not move a kinematic body even by a rounding error.
    EXPECT_EQ(hanging->transform()->position(), Vector3(5, 3, 0));
    EXPECT_TRUE(kin->isKinematic());

    // Made dynamic again, it falls.
    kin->SetKinematic(false);
    Steps(150);
    EXPECT_NEAR(hanging->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TriggerEnterStayEveryStepExitOnSeparation) {
    GameObject* spot = Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
    auto* spotProbe = spot->AddComponent<Probe>();
    GameObject* car = Box("Car", {-3, 0, 0}, {1, 1, 1});
    auto* carProbe = car->AddComponent<Probe>();
    Rigidbody* rb = Body(car, 1, false);
    // The car reaches from -3.5 to -2.5 and the spot begins at -1, so the first step finds no
    // overlap.
    Steps(1);
    EXPECT_TRUE(spotProbe->events.empty());

    // Moved through its transform, not by a velocity: the next step must take the new pose from
    // there. Both sides of the pair hear of the contact.
    car->transform()->SetPosition({0, 0, 0});
    Steps(1);
    ASSERT_EQ(spotProbe->events, std::vector<std::string>{"enter Car"});
    EXPECT_EQ(carProbe->events, std::vector<std::string>{"enter Spot"});
    Steps(9);
    EXPECT_EQ(spotProbe->stays, 10);  // every step it overlaps, the entering one included
    EXPECT_EQ(spotProbe->events.size(), 1u);

    rb->SetVelocity({5, 0, 0});  // 0.1 m per step: out after about 15 steps
    // Twice the steps needed to leave, so an exit sent more than once would show up in the lists.
    Steps(30);
    EXPECT_EQ(spotProbe->events, (std::vector<std::string>{"enter Car", "exit Car"}));
    EXPECT_EQ(carProbe->events, (std::vector<std::string>{"enter Spot", "exit Spot"}));
    int stays = spotProbe->stays;
    Steps(5);
    EXPECT_EQ(spotProbe->stays, stays);
}

TEST_F(PhysicsTest, TriggerExitWhenTheOtherColliderIsDisabledDeactivatedOrDestroyed) {
    GameObject* spot = Box("Spot", {0, 0, 0}, {4, 2, 4}, true);
    auto* probe = spot->AddComponent<Probe>();
    GameObject* a = Box("A", {-1, 0, 0}, {1, 1, 1});
    Body(a, 1, false);
    GameObject* b = Box("B", {1, 0, 0}, {1, 1, 1});
    Body(b, 1, false);
    GameObject* c = Box("C", {0, 0, 1}, {1, 1, 1});
    Body(c, 1, false);
    Steps(1);
    // The three enter in the same step. Their order is not checked, only their number.
    EXPECT_EQ(probe->events.size(), 3u);
    probe->events.clear();

    a->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(probe->events, std::vector<std::string>{"exit A"});  // at once, while A still exists
    // Unlike the disabled collider above, these two exits are looked at only after the next step.
    // The names must still be right then, although C is destroyed.
    b->SetActive(false);
    Destroy(c);
    Steps(1);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"exit A", "exit B", "exit C"}));
    int stays = probe->stays;
    Steps(3);
    EXPECT_EQ(probe->stays, stays);  // nothing left inside

    // Back on, it enters again.
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(probe->events.back(), "enter A");
}

TEST_F(PhysicsTest, TriggerOnAChildColliderReportsToTheBodyObjectToo) {
    GameObject* car = GameObject::Create("Car");
    auto* carProbe = car->AddComponent<Probe>();
    // The body sits on the parent, which has no collider of its own; the sensor below belongs to
    // it as a child.
    Body(car, 1, false);
    GameObject* sensor = Box("Sensor", {0, 0, 2}, {1, 1, 1}, true);
    sensor->transform()->SetParent(car->transform());
    auto* sensorProbe = sensor->AddComponent<Probe>();
    // The wall covers z 2.25 to 2.75 and the sensor 1.5 to 2.5, so they overlap by 0.25. The wall
    // needs no body of its own for the trigger to fire.
    GameObject* wall = Box("Wall", {0, 0, 2.5f}, {3, 2, 0.5f});
    Steps(1);
    EXPECT_EQ(sensorProbe->events, std::vector<std::string>{"enter Wall"});
    EXPECT_EQ(carProbe->events, std::vector<std::string>{"enter Wall"});
    // The sensor follows the car.
    car->transform()->SetPosition({0, 0, -5});
    Steps(1);
    EXPECT_EQ(sensorProbe->events.back(), "exit Wall");
    (void)wall;
}

TEST_F(PhysicsTest, CollisionEnterCarriesContactsAndTheOtherObject) {
    GameObject* ground = Ground();
    ground->layer = 12;
    // The bottom of the crate starts at y = 1, so it falls 1 m and lands at roughly 4.4 m/s, far
    // above the bound on relativeVelocity below.
    GameObject* crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1});
    auto* probe = crate->AddComponent<Probe>();
    auto* groundProbe = ground->AddComponent<Probe>();
    Body(crate, 2);
    Steps(120);
    ASSERT_EQ(probe->collisions.size(), 1u);  // once, not again while resting
    const Collision& c = probe->collisions[0];
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.gameObject->layer, 12);
    // The ground has a collider but no Rigidbody, so the other side's body is null; code that
    // handles collisions has to expect that.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    // The normal points towards the object that receives the event: up for the crate, and down for
    // the ground further below.
    EXPECT_NEAR(c.contacts[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.f, 0.1f);
    EXPECT_GT(c.relativeVelocity.y, 1.f);  // seen from the falling crate, the ground comes up
    ASSERT_EQ(groundProbe->collisions.size(), 1u);
    EXPECT_EQ(groundProbe->collisions[0].gameObject, crate);
    EXPECT_NEAR(groundProbe->collisions[0].contacts[0].normal.y, -1.f, 1e-3f);
}

TEST_F(PhysicsTest, StepHandsBackItsEventsAsDataAndDeliverTellsTheBehaviours) {
    GameObject* ground = Ground();
    // The spot fills y 0 to 1 and the crate starts with its bottom at 0.3, so the trigger is
    // entered in the first step, well before the crate lands.
    GameObject* spot = Box("Spot", {0, 0.5f, 0}, {3, 1, 3}, true);
    GameObject* crate = Box("Crate", {0, 0.8f, 0}, {1, 1, 1});
    auto* probe = crate->AddComponent<Probe>();
    Rigidbody* rb = Body(crate);
    ObjectId spotId = spot->GetComponent<BoxCollider>()->id(), crateId = crate->GetComponent<BoxCollider>()->id();
    ObjectId groundId = ground->GetComponent<BoxCollider>()->id();

    std::vector<TriggerPhase> phases;
    PhysicsEvents last;
    for (int i = 0; i < 40 && last.collisions.empty(); ++i) {
        // Calls the world itself, since stepping the engine would also deliver the events. Each
        // turn replaces last, so after the loop it holds the landing step alone.
        last = world().Simulate(Time::fixedDeltaTime);
        for (const TriggerEvent& e : last.triggers) {
            // A pair is stored with the smaller id first, whichever of the two is the trigger.
            EXPECT_EQ(e.a, std::min(spotId, crateId));
            EXPECT_EQ(e.b, std::max(spotId, crateId));
            phases.push_back(e.phase);
        }
    }
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[0], TriggerPhase::Enter);
    EXPECT_TRUE(std::all_of(phases.begin() + 1, phases.end(), [](TriggerPhase p) { return p == TriggerPhase::Stay; }));

    // Landing: one event for each side, each with its own view of the contact.
    ASSERT_EQ(last.collisions.size(), 2u);
    for (const CollisionEvent& e : last.collisions) {
        bool crateSide = e.receiver == crate->id();
        EXPECT_EQ(e.receiver, crateSide ? crate->id() : ground->id());
        // The ids are of different kinds: receiver is a game object, self and other are colliders,
        // and otherBody is a Rigidbody, or an empty id when the other side has none.
        EXPECT_EQ(e.self, crateSide ? crateId : groundId);
        EXPECT_EQ(e.other, crateSide ? groundId : crateId);
        EXPECT_EQ(e.otherBody, crateSide ? ObjectId{} : rb->id());
        ASSERT_GT(e.contactCount, 0u);
        // The contacts of all events share one array, and each event names its own stretch by
        // firstContact and contactCount.
        EXPECT_NEAR(last.contacts[e.firstContact].normal.y, crateSide ? 1.f : -1.f, 1e-3f);
    }
    EXPECT_TRUE(probe->events.empty());  // nothing was delivered yet
    EXPECT_TRUE(probe->collisions.empty());

    world().Deliver(last);
    // Earlier steps had stays too, but only the events handed to Deliver reach the behaviours, so
    // the count is 1.
    EXPECT_EQ(probe->stays, 1);
    ASSERT_EQ(probe->collisions.size(), 1u);
    EXPECT_EQ(probe->collisions[0].gameObject, ground);
}

TEST_F(PhysicsTest, InjectedCollisionReachesEveryBehaviourEvenWithoutContacts) {
    GameObject* car = GameObject::Create("Car");
    auto* p1 = car->AddComponent<Probe>();
    auto* p2 = car->AddComponent<Probe>();
    // Disabled on purpose: collision messages go to disabled behaviours as well.
    p2->SetEnabled(false);
    GameObject* other = GameObject::Create("Other");
    other->layer = 12;
    Collision c;
    c.gameObject = other;
    // Delivered during the call; no physics step is needed and no collider has to exist.
    Physics::InjectCollision(car, c);
    ASSERT_EQ(p1->collisions.size(), 1u);
    EXPECT_EQ(p1->collisions[0].contactCount(), 0);
    EXPECT_EQ(p2->collisions.size(), 1u);
}

TEST_F(PhysicsTest, LayerSwitchLetsBodiesPassThrough) {
    GameObject* ground = Ground();
    ground->layer = 3;
    GameObject* ghost = Box("Ghost", {0, 1, 0}, {1, 1, 1});
    ghost->layer = 8;
    Body(ghost);
    GameObject* solid = Box("Solid", {3, 1, 0}, {1, 1, 1});
    solid->layer = 9;
    Body(solid);
    Physics::IgnoreLayerCollision(8, 3, true);
    // Set as 8 and 3 but asked as 3 and 8: the switch holds for both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 3));
    // One second of free fall is about 4.9 m, so the ghost ends far below the ground while the
    // solid one rests on it.
    Steps(50);
    EXPECT_LT(ghost->transform()->position().y, -1.f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.03f);

    // Switched back on while overlapping nothing: the next body on layer 8 lands.
    Physics::IgnoreLayerCollision(8, 3, false);
    GameObject* lander = Box("Lander", {-3, 1, 0}, {1, 1, 1});
    lander->layer = 8;
    Body(lander);
    Steps(60);
    EXPECT_NEAR(lander->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, LayerSwitchTakesEffectOnPairsAlreadyTouching) {
    GameObject* ground = Ground();
    ground->layer = 3;
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->layer = 8;
    Body(crate);
    // Long enough to settle into a lasting contact, yet short of the two seconds it takes to fall
    // asleep, so the switch below meets a pair that is touching and awake.
    Steps(20);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    // Leaving out the third argument means to ignore the pair.
    Physics::IgnoreLayerCollision(3, 8);
    Steps(40);
    EXPECT_LT(crate->transform()->position().y, -1.f);
}

TEST_F(PhysicsTest, RaycastHitsNearestInMaskAndMisses) {
    GameObject* near = Box("Near", {0, 0, 5}, {2, 2, 1});
    near->layer = 11;
    Box("Far", {0, 0, 10}, {2, 2, 1});
    // The nearest box on the ray, with its front at z = 1.5, but a trigger: it is passed over with
    // Ignore and hit with the default setting.
    Box("Zone", {0, 0, 2}, {2, 2, 1}, true);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Near");
    // The near box is centred at z = 5 and 1 deep, so its front face is at 4.5. Its normal points
    // back at the origin of the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_EQ(hit.transform(), near->transform());

    // The mask holds every layer except 11, the near box's, so the ray goes on to the far one.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, ~(1 << 11), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Far");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));  // triggers hit by default
    EXPECT_EQ(hit.collider->name(), "Zone");

    // One metre ends short of the zone's front at 1.5, so not even the trigger is hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.f));     // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.f));  // wrong way
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 100.f));
}

TEST_F(PhysicsTest, RaycastIsExactOnALargeBoxFarFromItsCentre) {
    // The top lies at y = 0, and the ray starts 0.6 above it and hundreds of metres from the
    // centre. The tight tolerances below would show any error that grows with the size of the box.
    Box("Plate", {0, -0.5f, 0}, {1000, 1, 1000});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({320, 0.6f, -410}, {0, -1, 0}, hit, 5.f));
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
    EXPECT_NEAR(hit.distance, 0.6f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({320, -0.2f, -410}, {0, -1, 0}, 5.f));  // from inside: no hit
}

TEST_F(PhysicsTest, RaycastSeesARotatedBodyWhereItsTransformIs) {
    GameObject* crate = Box("Crate", {0, 0, 0}, {4, 1, 1});
    Rigidbody* rb = Body(crate, 1, false);
    rb->SetKinematic(true);
    // No step runs between these moves and the raycast, so the query itself must bring the world
    // up to date with the transforms.
    crate->transform()->SetPosition({10, 0, 0});
    crate->transform()->SetEulerAngles({0, 90, 0});  // long side now along z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, -10}, {0, 0, 1}, hit, 100.f));
    // Half of the long side is 2, so the face towards the ray is at z = -2 only if the rotation
    // was taken over too.
    EXPECT_NEAR(hit.point.z, -2.f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), rb);
}

TEST_F(PhysicsTest, InstantiatedCopiesHaveTheirOwnBodies) {
    Ground();
    GameObject* cone = GameObject::CreateTemplate("Cone");
    auto* col = cone->AddComponent<BoxCollider>();
    // A box 0.8 high rests with its centre at 0.4, the height expected of both copies.
    col->size = {0.4f, 0.8f, 0.4f};
    cone->AddComponent<Rigidbody>()->SetMass(2.f);
    GameObject* a = Instantiate(cone, Vector3{0, 2, 0}, Quaternion::identity());
    GameObject* b = Instantiate(cone, Vector3{3, 5, 0}, Quaternion::identity());
    ASSERT_NE(a->GetComponent<Rigidbody>()->bulletBody(), nullptr);
    EXPECT_NE(a->GetComponent<Rigidbody>()->bulletBody(), b->GetComponent<Rigidbody>()->bulletBody());
    // A template has no body in any world; only its copies get one, and each gets its own.
    EXPECT_EQ(cone->GetComponent<Rigidbody>()->bulletBody(), nullptr);
    Steps(150);
    EXPECT_NEAR(a->transform()->position().y, 0.4f, 0.03f);
    EXPECT_NEAR(b->transform()->position().y, 0.4f, 0.03f);
    EXPECT_NEAR(b->transform()->position().x, 3.f, 0.01f);
}

TEST_F(PhysicsTest, CopiesPlacedAfterInstantiateEnterWhereTheyStand) {
    // The level loader copies a template and then poses the copy. Entered at the template's spot,
    // every copy would meet every other one: a pair each, memory growing with the square.
    Ground();
    GameObject* cone = GameObject::CreateTemplate("Cone");
    cone->AddComponent<Rigidbody>()->SetMass(3.f);
    GameObject* mesh = GameObject::Create("Mesh", cone->transform());
    // Half the collider's height, so the cone's own position is at its foot and a copy placed at y
    // = 0 stands on the ground.
    mesh->transform()->localPosition = {0, 0.35f, 0};
    mesh->AddComponent<BoxCollider>()->size = {0.4f, 0.7f, 0.4f};
    GameObject* wall = GameObject::CreateTemplate("Wall");
    wall->AddComponent<BoxCollider>()->size = {1, 1, 1};
    for (int i = 0; i < 300; ++i) {
        // i % 3 is 0 for every third copy, which gives 100 walls without a body and 200 cones with
        // one.
        GameObject* copy = Instantiate(i % 3 ? cone : wall, nullptr);
        // A grid of 20 by 15 places, 2 m apart, so that no copy reaches its neighbour. Copy 45,
        // for example, goes to x = 5 * 2 - 20 = -10 and z = 2 * 2 - 14 = -10.
        copy->transform()->SetPosition(
            {static_cast<float>(i % 20) * 2.f - 20.f, 0.f, static_cast<float>(i / 20) * 2.f - 14.f});
    }
    EXPECT_EQ(Physics::OverlappingPairCount(), 0);  // nothing met on the way
    // Enters the copies at the places where they now stand, without running a step.
    Physics::SyncTransforms();
    // The walls cut into the ground as well, but two static objects form no pair, so about 200
    // remain, with a little room for extra ones.
    EXPECT_LE(Physics::OverlappingPairCount(), 200 + 10);  // each cone and the ground
    EXPECT_GE(Physics::OverlappingPairCount(), 200);
}

TEST_F(PhysicsTest, ChildCollidersFormOneBody) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 2, 0});
    Rigidbody* rb = Body(cart, 10);
    for (float x : {-1.f, 1.f}) {
        GameObject* part = Box("Part", {x, 2, 0}, {1, 1, 1});
        // The parts were placed in world coordinates, and setting the parent keeps them there:
        // they stay 1 m to each side of the cart.
        part->transform()->SetParent(cart->transform());
    }
    Steps(150);
    // Both parts rest on the ground together, so the body hangs half a box above it.
    EXPECT_NEAR(cart->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    // The hit names the child's collider while its body is the parent's, so code that wants the
    // whole object must go through rigidbody().
    EXPECT_EQ(hit.collider->transform()->parent(), cart->transform());
}

TEST_F(PhysicsTest, ColliderMovedOnASleepingBodyTakesItsShapeAlongAndWakesIt) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 0.5f, 0});
    Rigidbody* rb = Body(cart, 10);
    GameObject* part = Box("Part", {0, 0.5f, 0}, {1, 1, 1});
    part->transform()->SetParent(cart->transform());
    // Four seconds, well over the two it takes to fall asleep; the next check makes sure of it,
    // since the test means nothing with an awake body.
    Steps(200);
    ASSERT_EQ(world().awakeBodyCount(), 0);
    // A plain field is written, with no setter that could notify the physics, so the next step has
    // to notice the change by itself.
    part->transform()->localPosition = {3, 0, 0};
    Steps(1);
    EXPECT_EQ(world().awakeBodyCount(), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    // The old place must be empty now, or the ray would hit the part and not the ground.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
    Ground();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate);
    Steps(10);
    // Only the component is destroyed. Its collider stays on the crate and must enter the world
    // again as a static one.
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(crate->GetComponent<Rigidbody>(), nullptr);
    GameObject* top = Box("Top", {0, 2.5f, 0}, {1, 1, 1});
    Body(top);
    Steps(100);
    // Half the top box above the crate's upper face at 1 gives 1.5. Without a collider below, it
    // would come to rest at 0.5.
    EXPECT_NEAR(top->transform()->position().y, 1.5f, 0.03f);  // lands on the crate, now static
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ResizedTriggerKeepsItsOverlapWithoutANewEnter) {
    GameObject* spot = Box("Spot", {0, 0, 0}, {2, 2, 2}, true);
    auto* probe = spot->AddComponent<Probe>();
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
    Body(car, 1, false);
    Steps(2);
    auto* box = spot->GetComponent<BoxCollider>();
    // The box now covers z from 1 - 3 = -2 to 4 and still holds the car, so the change must not
    // look like an exit followed by a new enter.
    box->size = {3, 2, 6};
    box->center = {0, 0, 1};
    Steps(2);
    EXPECT_EQ(probe->events, std::vector<std::string>{"enter Car"});
    // Two steps before the resize and two after it: no stay is lost or doubled.
    EXPECT_EQ(probe->stays, 4);
    box->center = {0, 0, 10};  // moved off the car
    Steps(1);
    EXPECT_EQ(probe->events.back(), "exit Car");
}

TEST_F(PhysicsTest, RestingBodySleepsAndItsTriggerStillHearsItStay) {
    Ground();
    GameObject* spot = Box("Spot", {0, 0.25f, 0}, {3, 0.5f, 3}, true);
    auto* spotProbe = spot->AddComponent<Probe>();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* crateProbe = crate->AddComponent<Probe>();
    Rigidbody* rb = Body(crate);
    // A second sleeper carries a sensor that reaches over the crate (above the spot), as a parked
    // car's sensors do.
    GameObject* van = Box("Van", {2.5f, 0.5f, 0}, {1, 1, 1});
    Body(van);
    // Covers x 0.3 to 1.7 and y 0.7 to 1.0. It reaches 0.2 into the crate, whose side is at 0.5,
    // and stays clear of the spot, which ends at y = 0.5.
    GameObject* sensor = Box("Sensor", {1.f, 0.85f, 0}, {1.4f, 0.3f, 0.6f}, true);
    sensor->transform()->SetParent(van->transform());
    auto* sensorProbe = sensor->AddComponent<Probe>();
    Steps(200);  // at rest for well over the two seconds it takes to fall asleep
    EXPECT_EQ(world().awakeBodyCount(), 0);
    // Compared exactly: a sleeping body has no velocity left, not just a small one.
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    int stays = spotProbe->stays, sensorStays = sensorProbe->stays;
    Steps(10);
    EXPECT_EQ(spotProbe->stays, stays + 10);  // a sleeper inside still stays, every step
    EXPECT_EQ(sensorProbe->stays, sensorStays + 10);
    // The van's own collider is not reported: the sensor belongs to the same body.
    EXPECT_EQ(sensorProbe->events, std::vector<std::string>{"enter Crate"});
    EXPECT_EQ(spotProbe->events, std::vector<std::string>{"enter Crate"});
    EXPECT_EQ(crateProbe->collisions.size(), 1u);  // the landing, once

    // Woken and pushed out, it leaves the trigger; the ground it kept touching is no new collision.
    rb->SetVelocity({-6, 0, 0});
    // The crate is clear of the spot once its centre is past -1.5 - 0.5 = -2, which the last check
    // of this test confirms.
    Steps(40);
    EXPECT_EQ(spotProbe->events, (std::vector<std::string>{"enter Crate", "exit Crate"}));
    EXPECT_EQ(sensorProbe->events, (std::vector<std::string>{"enter Crate", "exit Crate"}));
    EXPECT_EQ(crateProbe->collisions.size(), 1u);
    EXPECT_LT(crate->transform()->position().x, -2.f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenTouchedPushedMovedOrLeftWithoutSupport) {
    // Hides the engine's Scene inside this test. It holds what the rows below may act on, and a
    // row may replace crate with the body it wants watched.
    struct Scene {
        GameObject* ground;
        GameObject* crate;  // the body watched
        GameObject* lower = nullptr;
        Rigidbody* rb;
    };
    // A row gives its own steps as functions, and an empty one is skipped. moved judges the place
    // of the watched crate after the last step.
    struct Case {
        const char* what;
        std::function<void(Scene&)> setup;     // before it falls asleep, if set
        std::function<void(Scene&)> act;       // once everything sleeps, if set
        std::function<void(Scene&)> eachStep;  // before every step after that, if set
        std::function<bool(const Vector3&)> moved;
    };
    // The crate rests at y = 0.5, so both tests ask for far more movement than settling could
    // cause.
    auto fell = [](const Vector3& p) { return p.y < -0.5f; };
    auto slid = [](const Vector3& p) { return std::fabs(p.x) > 0.3f; };
    const Case cases[] = {
        {"a force", nullptr,
         [](Scene& s) {
             s.rb->AddForce({300, 0, 0});
         },
         nullptr, slid},
        {"a velocity", nullptr,
         [](Scene& s) {
             s.rb->SetVelocity({3, 0, 0});
         },
         nullptr, slid},
        {"a script lifts it", nullptr,
         [](Scene& s) {
             // A body that stayed asleep would hang at y = 3, so falling below 2 is the proof that
             // it woke.
             s.crate->transform()->SetPosition({0, 3, 0});
         },
         nullptr, [](const Vector3& p) { return p.y < 2.f; }},
        {"its ground is destroyed", nullptr, [](Scene& s) { Destroy(s.ground); }, nullptr, fell},
        {"its ground is disabled", nullptr, [](Scene& s) { s.ground->GetComponent<BoxCollider>()->SetEnabled(false); },
         nullptr, fell},
        {"its ground is moved away", nullptr,
         [](Scene& s) {
             s.ground->transform()->SetPosition({100, -0.5f, 0});
         },
         nullptr, fell},
        {"its ground's layer stops meeting it", nullptr,
         [](Scene& s) {
             Physics::IgnoreLayerCollision(3, 8);
             // The layers are changed after the switch and by plain fields: the sleeping pair must
             // be judged again when an object's layer changes, too.
             s.ground->layer = 3;
             s.crate->layer = 8;
         },
         nullptr, fell},
        {"the body it rests on goes",
         [](Scene& s) {
             // The first crate becomes the support, and the one put on top of it is watched from
             // here on. rb still belongs to the first.
             s.lower = s.crate;
             s.crate = Box("Top", {0, 1.5f, 0}, {1, 1, 1});
             Body(s.crate);
         },
         [](Scene& s) {
             // Both go, since without the ground alone the lower crate would fall together with
             // the top one.
             Destroy(s.ground);
             Destroy(s.lower);
         },
         nullptr, fell},
        {"a kinematic pusher moves into it", nullptr, nullptr,
         [](Scene&) {
             Transform* t = GameObject::Find("Pusher")->transform();
             // The faces are 2 m apart, so at 0.08 m per step the pusher arrives after 25 steps
             // and shoves the crate for the remaining 15, about 1.2 m.
             t->SetPosition(t->position() + Vector3{0.08f, 0, 0});
         },
         slid},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp for the first row. Later rows rebuild the engine, so
        // that no body and no layer switch is carried over.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        Scene s;
        s.ground = Ground();
        s.crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
        s.rb = Body(s.crate);
        // Stands in every row but is out of reach unless moved. Being kinematic, it does not keep
        // the count of awake bodies above 0.
        Body(Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1}))->SetKinematic(true);
        if (c.setup) c.setup(s);
        Steps(200);
        // Each row has to start from sleep, or a passing result would say nothing about waking.
        ASSERT_EQ(world().awakeBodyCount(), 0);
        Vector3 before = s.crate->transform()->position();
        if (c.act) c.act(s);
        for (int i = 0; i < 40; ++i) {
            if (c.eachStep) c.eachStep(s);
            Steps(1);
        }
        Vector3 after = s.crate->transform()->position();
        EXPECT_TRUE(c.moved(after)) << "from " << before.x << "," << before.y << " to " << after.x << "," << after.y;
    }
}

TEST(PhysicsScenes, KeptObjectsCarryTheirBodiesIntoTheNextScene) {
    Physics::ResetLayerCollisions();
    Engine e({{"A", nullptr}, {"B", nullptr}});
    e.Boot(0);
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<BoxCollider>();
    Rigidbody* rb = kept->AddComponent<Rigidbody>();
    // Without gravity it floats in place, so the later distance comes from the set velocity alone.
    rb->SetUseGravity(false);
    DontDestroyOnLoad(kept);
    GameObject* local = GameObject::Create("Local");
    local->AddComponent<BoxCollider>();
    SceneManager::LoadScene(1);
    e.StepFrames(3, 0.02f);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "B");
    ASSERT_NE(rb->bulletBody(), nullptr);
    // The body has to move with its object into the persistent scene's world; the old scene's
    // world goes away with that scene.
    EXPECT_EQ(rb->physicsWorld(), e.persistentScene()->FindExt<PhysicsWorld>());
    rb->SetVelocity({1, 0, 0});
    // 50 frames of 0.02 s at 1 m/s make the 1 m expected below, which shows that the persistent
    // world is stepped as well.
    e.StepFrames(50, 0.02f);
    EXPECT_NEAR(kept->transform()->position().x, 1.f, 0.05f);
}

// A pile of props and a pushed crate: the same scene and inputs give the same poses, bit for bit.
std::vector<float> RunPile() {
    // Everything starts afresh in each call, layer switches included, so two runs can differ only
    // through the simulation itself.
    Physics::ResetLayerCollisions();
    Engine e({{"A", nullptr}});
    e.Boot(0);
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    ground->transform()->SetPosition({0, -0.5f, 0});
    std::vector<Transform*> ts;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Cone");
        go->AddComponent<BoxCollider>()->size = {0.4f, 0.7f, 0.4f};
        go->AddComponent<Rigidbody>()->SetMass(2);
        // Four layers of five, placed with small gaps. Cone 7, for example, stands at x = 2 * 0.45
        // = 0.9, y = 0.4 + 0.75 = 1.15 and z = 3.1, turned by 49 degrees. i / 5 is a whole-number
        // division.
        go->transform()->SetPosition({(i % 5) * 0.45f, 0.4f + (i / 5) * 0.75f, 3.f + (i % 3) * 0.1f});
        go->transform()->SetEulerAngles({0, i * 7.f, 0});
        ts.push_back(go->transform());
    }
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>()->size = {1.5f, 1, 3};
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetMass(300);
    crate->transform()->SetPosition({1, 0.6f, -3});
    ts.push_back(crate->transform());
    for (int f = 0; f < 200; ++f) {
        // 3000 on a mass of 300 is 10 m/s² before friction, for 1.2 s; the remaining steps let the
        // pile react.
        if (f < 60) rb->AddForce({0, 0, 3000});
        e.Step(0.02f);
    }
    std::vector<float> out;
    for (Transform* t : ts) {
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // Seven floats for each object, with the crate added last, so its z is the fifth value
        // from the end.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, SameInputsSamePosesBitForBit) {
    std::vector<float> a = RunPile();
    std::vector<float> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // Compares the bytes and not the values, so even 0 against -0 would count as a difference.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The crate really moved and hit the pile.
    EXPECT_GT(a[a.size() - 5], 0.f);
}

}  // namespace
