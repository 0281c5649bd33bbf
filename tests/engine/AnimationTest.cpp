/*
 * Checks curves, quaternion blending, the animator and particle bursts, mostly by building small
 * object trees and stepping a real engine. Setting a bool parameter starts a clip, the clip turns
 * its target transform, and at its end the animator calls a method by name on the Door component,
 * which notes the call in events. Time moves in steps of 0.02 s, so poses in mid-motion are
 * compared with a tolerance, and waits run a little past a clip's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/AnimationCurve.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"

using namespace engine;

namespace {

// A receiver for both things an animator can do to a component: call a method at the end of a clip
// and write a float field.
struct Door : Behaviour {
    ENGINE_COMPONENT(Door)
    std::vector<std::string> events;
    float glow = 0.f;
    void Opened() { events.push_back("Opened"); }
    void Closed() { events.push_back("Closed"); }
    // Links the names that clips carry as text to the methods, so the strings here must match the
    // clips' end events. The table is static: it is built once and the returned pointer stays
    // valid.
    const MethodTable* GetMethodTable() const override {
        static const MethodTable t = MakeMethodTable<Door>({{"Opened", &Door::Opened}, {"Closed", &Door::Closed}});
        return &t;
    }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(std::vector<SceneInfo>{{"A", nullptr}});
        engine->Boot(0);
    }
    void Seconds(float s) { engine->StepSeconds(s, 0.02f); }
    std::unique_ptr<Engine> engine;
};

// A hinge at the origin with a 2 m leaf along +x, swinging 90 degrees about y on "Open" and back
// on "Close" in one second each.
Animator* HingedDoor(GameObject* root, Transform* leaf) {
    auto* a = root->AddComponent<Animator>();
    a->clips.push_back({"Open", "Open", leaf, {}, {}, {}, {0, -90, 0}, 1.f, "Opened"});
    // The first string is the state the animator reports, the second the parameter that starts the
    // clip, so "Close" leads to the state "Closed". The last two vectors are the start and end
    // rotation in degrees: this clip turns from -90 back to 0.
    a->clips.push_back({"Closed", "Close", leaf, {}, {}, {0, -90, 0}, {}, 1.f, "Closed"});
    return a;
}

}  // namespace

TEST(AnimationCurve, HermiteBetweenKeysAndFlatOutside) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.f), 0.f);
    // The keys are given out of order on purpose: the curve has to sort them by time. At 0.25 it
    // is a quarter of the way from 0 to 10, which is 2.5, and between the two keys of value 10 it
    // stays at 10.
    AnimationCurve line = AnimationCurve::Linear({{1.f, 10.f}, {0.f, 0.f}, {2.f, 10.f}});
    EXPECT_FLOAT_EQ(line.Evaluate(-1.f), 0.f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 10.f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.f), 10.f);
    EXPECT_FLOAT_EQ(line.length(), 2.f);
    // Flat tangents ease in and out: halfway is the mean, a quarter is below the straight line.
    AnimationCurve ease({{0.f, 0.f}, {1.f, 1.f}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat tangents the curve is 3t² - 2t³, so at 0.25 it gives about 0.156.
    EXPECT_LT(ease.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.7f).Evaluate(42.f), 0.7f);
}

TEST(Quaternion, LerpIsNormalisedAndTakesTheShortWay) {
    Quaternion a = Quaternion::Euler(0, 0, 10), b = Quaternion::Euler(0, 0, 50);
    Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w, 1.f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 0, 30)), 0.f, 0.05f);
    // The same rotation with the opposite sign still blends the short way.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Negating all four components leaves the rotation as it is but makes the dot product with a
    // about -0.94. Without a sign change in the blend, the midpoint would lie far from 30 degrees.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, negB, 0.5f), half), 0.f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, 3.f), b), 0.f, 0.05f) << "t is clamped to 1";
}

TEST_F(AnimationTest, BoolParametersPlayClipsThatMoveTheirPartAndCallTheEndEventByName) {
    GameObject* root = GameObject::Create("Lift");
    GameObject* leaf = GameObject::Create("Leaf", root->transform());
    auto* door = root->AddComponent<Door>();
    Animator* a = HingedDoor(root, leaf->transform());
    Seconds(0.5f);
    EXPECT_EQ(a->playingClip(), nullptr) << "nothing plays before a parameter is set";
    EXPECT_EQ(leaf->transform()->localRotation, Quaternion::identity());

    a->SetBool("Open", true);
    Seconds(0.5f);
    ASSERT_NE(a->playingClip(), nullptr);
    // Half of a one-second clip is 45 of the 90 degrees. At even speed a step of 0.02 s turns 1.8
    // degrees, so the tolerance of 3 allows for a step of lag.
    EXPECT_NEAR(Quaternion::Angle(leaf->transform()->localRotation, Quaternion::identity()), 45.f, 3.f);
    Seconds(0.6f);
    EXPECT_EQ(a->currentState, "Open");
    EXPECT_NEAR(Quaternion::Angle(leaf->transform()->localRotation, Quaternion::Euler(0, -90, 0)), 0.f, 0.1f);
    EXPECT_EQ(door->events, std::vector<std::string>{"Opened"});

    // Still "Open": the clip does not play again.
    Seconds(2.f);
    EXPECT_EQ(door->events.size(), 1u);

    // "Open" is cleared before "Close" is set, so only one clip has its parameter on.
    a->SetBool("Open", false);
    a->SetBool("Close", true);
    Seconds(1.1f);
    EXPECT_EQ(a->currentState, "Closed");
    EXPECT_NEAR(Quaternion::Angle(leaf->transform()->localRotation, Quaternion::identity()), 0.f, 0.1f);
    EXPECT_EQ(door->events, (std::vector<std::string>{"Opened", "Closed"}));
}

TEST_F(AnimationTest, AFloatChannelPlaysItsCurveIntoAFieldAndLoops) {
    GameObject* lamp = GameObject::Create("Lamp");
    auto* door = lamp->AddComponent<Door>();
    auto* a = lamp->AddComponent<Animator>();
    // The setter captures nothing and is handed its component, so a copied animator can pass its
    // own Door to the same function.
    a->floatChannels.push_back({door, [](Component* c, float v) { static_cast<Door*>(c)->glow = v; },
                                AnimationCurve::Linear({{0.f, 0.f}, {1.f, 1.f}}), true});
    Seconds(0.5f);
    EXPECT_NEAR(door->glow, 0.5f, 0.03f);
    // 1.5 s in all, which is 0.5 into the second round.
    Seconds(1.f);
    EXPECT_NEAR(door->glow, 0.5f, 0.03f) << "a looping channel starts over after its last key";

    // A copy drives its own copy of the field.
    GameObject* copy = Instantiate(lamp);
    Seconds(0.25f);
    // The copy starts its curve from the beginning: after 0.25 s it shows 0.25, while the
    // original, at 1.75 s, is at 0.75.
    EXPECT_NEAR(copy->GetComponent<Door>()->glow, 0.25f, 0.03f);
}

TEST_F(AnimationTest, ADisabledAnimatorHoldsItsPose) {
    GameObject* root = GameObject::Create("Gate");
    GameObject* leaf = GameObject::Create("Leaf", root->transform());
    Animator* a = HingedDoor(root, leaf->transform());
    a->SetEnabled(false);
    // Set while the animator is disabled, the parameter is kept, and the clip plays once it is
    // enabled again.
    a->SetBool("Open", true);
    Seconds(1.5f);
    EXPECT_EQ(leaf->transform()->localRotation, Quaternion::identity());
    a->SetEnabled(true);
    Seconds(1.1f);
    EXPECT_EQ(a->currentState, "Open");
}

// A door leaf with a kinematic body swings into a crate at rest on the ground and pushes it away.
TEST_F(AnimationTest, AnAnimatedKinematicPartPushesABodyAtRest) {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 m high and centred at -0.5, so its top is at height 0, where the crate's
    // underside also lies.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};

    GameObject* hinge = GameObject::Create("Hinge");
    GameObject* leaf = GameObject::Create("Leaf", hinge->transform());
    // The body sits on the leaf, which the clip turns, and the collider on a child, so the panel
    // moves as part of a kinematic body.
    leaf->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* panel = GameObject::Create("Panel", leaf->transform());
    panel->transform()->localPosition = {1.f, 1.f, 0.f};
    panel->AddComponent<BoxCollider>()->size = {2.f, 2.f, 0.1f};
    Animator* a = HingedDoor(hinge, leaf->transform());

    GameObject* crate = GameObject::Create("Crate");
    // About 1.34 m from the hinge, within reach of the 2 m leaf. The crate begins at z = 0.35 and
    // the closed panel ends at 0.05, so they do not touch before the swing.
    crate->transform()->SetPosition({1.2f, 0.25f, 0.6f});
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    crate->AddComponent<Rigidbody>()->SetMass(5.f);
    Seconds(2.f);  // the crate settles
    const Vector3 before = crate->transform()->position();

    a->SetBool("Open", true);
    Seconds(1.5f);
    EXPECT_GT(Vector3::Distance(crate->transform()->position(), before), 0.3f)
        << "the swinging leaf must move a body that lay still in its way";
}

TEST_F(AnimationTest, AParticleBurstWithDestroyRemovesItsObjectOnceItHasPlayed) {
    GameObject* burst = GameObject::CreateTemplate("Stones");
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->duration = 1.f;
    ps->stopAction = ParticleStopAction::Destroy;
    // A Ref turns false once its object is destroyed, so it can still be asked after the burst has
    // removed itself.
    Ref<GameObject> a = Instantiate(burst, Vector3{1, 0, 0}, Quaternion::identity());
    Seconds(0.5f);
    Ref<GameObject> b = Instantiate(burst, Vector3{2, 0, 0}, Quaternion::identity());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_GT(a->GetComponent<ParticleSystem>()->particleCount(), 0);
    // The first burst is now 1.1 s old and over its duration of 1 s, the second only 0.6 s: each
    // copy keeps its own time.
    Seconds(0.6f);
    EXPECT_FALSE(a) << "the first burst is gone after its second";
    EXPECT_TRUE(b);
    Seconds(0.5f);
    EXPECT_FALSE(b);

    // Changed on the template, this applies to copies made from now on. The third burst stops
    // playing but its object stays.
    ps->stopAction = ParticleStopAction::None;
    Ref<GameObject> c = Instantiate(burst);
    Seconds(1.5f);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->GetComponent<ParticleSystem>()->isPlaying());
}
