/*
 * Puts level props one at a time into an empty scene and checks how they answer cars, keys and
 * passing time. CarBody makes a car's collider with a chosen tag and layer, and most car checks
 * rest on which of the two a prop looks at. Trigger props get that collider straight through
 * OnTriggerEnter, while props that are hit get it wrapped by HitBy and sent through
 * Physics::InjectCollision, so no car has to drive. PoliceChase extends the fixture with a police
 * car, traffic and a HUD overlay for the chase tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/VolumetricLightBeam.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/BarricadeLight.hpp"
#include "levels/BarrierManager.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/ColumnControllerParking.hpp"
#include "levels/CoolerRotation.hpp"
#include "levels/ElevatorDoorController.hpp"
#include "levels/EnableAnimator.hpp"
#include "levels/HideArrowTrigger.hpp"
#include "levels/OpenDoorsTrigger.hpp"
#include "levels/PoliceChaseTrigger.hpp"
#include "levels/ShadowsCullDistances.hpp"
#include "levels/StoneCollision.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "tests/support/TestDataFolder.hpp"

using namespace engine;

namespace {

class SceneProps : public ::testing::Test {
protected:
    void SetUp() override {
        // Key state is static and outlives the engine, so it is cleared before and after each
        // test; a key left down would otherwise be seen by the next one.
        Input::Reset();
        engine_ = std::make_unique<Engine>(std::vector<SceneInfo>{{"Map", nullptr}});
        engine_->Boot(0);
    }
    void TearDown() override { Input::Reset(); }
    void Seconds(float s, float dt = 0.02f) { engine_->StepSeconds(s, dt); }

    /// A car body collider as the player's car has it: "Body" tagged "Player" under an untagged root
    /// on the car layer.
    static BoxCollider* CarBody(const std::string& tag = "Player", int layer = 8) {
        GameObject* root = GameObject::Create("Car");
        root->layer = layer;
        GameObject* body = GameObject::Create("Body", root->transform());
        body->tag = tag;
        body->layer = layer;
        return body->AddComponent<BoxCollider>();
    }
    // Builds the collision as a prop receives it: the collider is the part that touched, but the
    // object and transform are the root. For CarBody() that means a collider on "Body" tagged
    // "Player" and an object "Car" without that tag, so a prop that looks for the tag on the
    // object misses the player. One contact is filled in for props that read the point of impact.
    static Collision HitBy(Collider* other, Vector3 point = {}) {
        Collision c;
        c.collider = other;
        c.gameObject = other->transform()->root()->gameObject();
        c.transform = c.gameObject->transform();
        ContactPoint p;
        p.point = point;
        c.contacts.push_back(p);
        return c;
    }

    // Members are destroyed in reverse order, so the engine goes first, while the log capture and
    // the data folder still exist.
    TestDataFolder data_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace

// The two bodies are opposites: the first has the layer without the tag, the second the tag
// without the layer. A prop that looked at the wrong one of the two would fail on one of them.
TEST_F(SceneProps, TheBarrierOpensForThePlayersTagAndTheDoorForAnyCarOnTheCarLayer) {
    auto* barrierAnim = GameObject::Create("Barrier")->AddComponent<Animator>();
    auto* barrier = GameObject::Create("BarrierZone")->AddComponent<BarrierManager>();
    barrier->Open = barrierAnim;
    auto* doorAnim = GameObject::Create("Door")->AddComponent<Animator>();
    auto* door = GameObject::Create("DoorZone")->AddComponent<OpenDoorsTrigger>();
    door->Open = doorAnim;
    EXPECT_EQ(barrier->InspectState(), "barrier closed");
    EXPECT_EQ(door->InspectState(), "door closed");

    // A car on the car layer that is not the player's: the door opens, the barrier does not.
    BoxCollider* traffic = CarBody("Untagged", 8);
    barrier->OnTriggerEnter(traffic);
    door->OnTriggerEnter(traffic);
    EXPECT_FALSE(barrier->IsOpen);
    EXPECT_FALSE(barrierAnim->GetBool("Open"));
    EXPECT_TRUE(door->IsOpen);
    EXPECT_TRUE(doorAnim->GetBool("Open"));
    EXPECT_EQ(door->InspectState(), "door open");

    // Something tagged "Player" off the car layer opens the barrier but would not open a door.
    BoxCollider* player = CarBody("Player", 0);
    barrier->OnTriggerEnter(player);
    EXPECT_TRUE(barrier->IsOpen);
    EXPECT_TRUE(barrierAnim->GetBool("Open"));
    EXPECT_EQ(barrier->InspectState(), "barrier open");

    // Both are one-shot: a reset bool is not set again.
    barrierAnim->SetBool("Open", false);
    // Only the animator's bool was cleared and IsOpen is still true, so a bool that came back
    // would show that the entry ran a second time.
    barrier->OnTriggerEnter(player);
    EXPECT_FALSE(barrierAnim->GetBool("Open"));
}

// The trigger sits on the arrow and the check is on its child: activeSelf of the paint changes
// only when the child itself is switched, not when its parent is.
TEST_F(SceneProps, AnArrowHidesWhileACarIsOnItAndTheFirstExitShowsItAgain) {
    GameObject* arrow = GameObject::Create("Arrow");
    GameObject* paint = GameObject::Create("Paint", arrow->transform());
    auto* trigger = arrow->AddComponent<HideArrowTrigger>();
    BoxCollider* a = CarBody();
    BoxCollider* b = CarBody("Untagged");
    BoxCollider* cone = CarBody("Untagged", 0);
    trigger->OnTriggerEnter(cone);
    EXPECT_TRUE(paint->activeSelf()) << "only the car layer counts";
    trigger->OnTriggerEnter(a);
    trigger->OnTriggerEnter(b);
    EXPECT_FALSE(paint->activeSelf());
    // Car b has not left yet. The paint shows again all the same, so the exit does not wait for
    // the last car.
    trigger->OnTriggerExit(a);
    EXPECT_TRUE(paint->activeSelf()) << "no count is kept: one car leaving shows it";
}

// Frames of 0.01 s: every other frame runs no physics step, where a key read in the step is lost.
TEST_F(SceneProps, TheLiftDoorAnswersBackspaceInEveryFrameAndItsAnimationsReportTheirEnd) {
    GameObject* lift = GameObject::Create("Lift");
    GameObject* leaf = GameObject::Create("Leaf", lift->transform());
    auto* anim = lift->AddComponent<Animator>();
    // The clips move the leaf between x 0 and x 1 in half a second and end with the event
    // DoorOpened or DoorClosed. State and bool differ in name for the second one: the state
    // "Closed" goes with the bool "Close".
    anim->clips.push_back({"Open", "Open", leaf->transform(), {}, {1, 0, 0}, {}, {}, 0.5f, "DoorOpened"});
    anim->clips.push_back({"Closed", "Close", leaf->transform(), {1, 0, 0}, {}, {}, {}, 0.5f, "DoorClosed"});
    auto* door = lift->AddComponent<ElevatorDoorController>();
    engine_->StepFrames(3, 0.01f);

    // A press is one frame down and one frame up. The release makes the next press a new one, and
    // two frames leave the alternation of frames with and without a physics step as it was.
    auto press = [&] {
        Input::SetKey(KeyCode::Backspace, true);
        engine_->Step(0.01f);
        Input::SetKey(KeyCode::Backspace, false);
        engine_->Step(0.01f);
    };
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // The flag and the animator state are both set by hand, so the second round starts from a
        // closed door whatever the first one left.
        door->closed = true;
        anim->Play("Closed");
        if (frame == 1) engine_->Step(0.01f);  // the press lands in the other kind of frame
        press();
        EXPECT_TRUE(anim->GetBool("Open"));
        // 0.6 s is a little longer than the 0.5 s clip, so the event at its end has fired before
        // the checks.
        Seconds(0.6f, 0.01f);
        EXPECT_FALSE(door->closed);
        EXPECT_FALSE(anim->GetBool("Open")) << "the end of the opening resets both bools";
        EXPECT_NEAR(leaf->transform()->localPosition.x, 1.f, 1e-5f);
        EXPECT_EQ(door->InspectState(), "lift door open");
        press();
        EXPECT_TRUE(anim->GetBool("Close"));
        Seconds(0.6f, 0.01f);
        EXPECT_TRUE(door->closed);
        EXPECT_NEAR(leaf->transform()->localPosition.x, 0.f, 1e-5f);
    }
    // Two rounds with one opening and one closing each make 4, so nothing is reported twice.
    EXPECT_EQ(log_.Count("Elevator Event"), 4);
}

// Two parts carry the name "Column_Up", one a direct child and one nested deeper, to show which is
// taken. It is read straight after AddComponent, with no frame in between.
TEST_F(SceneProps, AColumnTakesItsHeightAndItsColliderFollows) {
    GameObject* column = GameObject::Create("Column");
    auto* box = column->AddComponent<BoxCollider>();
    box->center = {0.3f, 0.5f, -0.2f};
    box->size = {0.6f, 1.f, 0.7f};
    GameObject::Create("Column_Up", column->transform());
    GameObject* nested = GameObject::Create("Holder", column->transform());
    GameObject* last = GameObject::Create("Column_Up", nested->transform());
    auto* c = column->AddComponent<ColumnControllerParking>();
    EXPECT_EQ(c->ColumnUpObject.get(), last) << "the last part of that name is the upper part";
    // The upper part is scaled to 3 and the whole column counts as 4, one more than the value
    // passed in. The collider's height becomes 4 and its centre 2, so its bottom stays at 2 - 4 /
    // 2 = 0, as it was at 0.5 - 1 / 2 = 0. The width, depth and sideways offset must not change.
    c->newHeight(3.f);
    EXPECT_FLOAT_EQ(c->TakeHeight(), 4.f);
    EXPECT_EQ(last->transform()->localScale, Vector3(1, 3, 1));
    EXPECT_EQ(box->size, Vector3(0.6f, 4.f, 0.7f));
    EXPECT_EQ(box->center, Vector3(0.3f, 2.f, -0.2f));
}

TEST_F(SceneProps, TheFanTurnsTenDegreesPerSecondOfGameTime) {
    auto* fan = GameObject::Create("Cooler")->AddComponent<CoolerRotation>();
    fan->transform()->localRotation = Quaternion::Euler(0, 90, 0);
    Seconds(3.f, 1.f / 60);
    // Three seconds at 10 degrees make 30. The turn is multiplied on the right, which applies it
    // about the fan's own axis; on the left it would go about the parent's Z axis and the starting
    // 90 degrees would give another result.
    const Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 30);
    EXPECT_NEAR(Quaternion::Angle(fan->transform()->localRotation, expected), 0.f, 0.3f) << "about its own Z axis";
    Time::timeScale = 0.f;
    const Quaternion paused = fan->transform()->localRotation;
    Seconds(1.f, 1.f / 60);
    EXPECT_EQ(fan->transform()->localRotation, paused);
    // The time scale is static, so leaving it at 0 would stop the clock for later tests.
    Time::timeScale = 1.f;
}

TEST_F(SceneProps, LampsAnimatorsAndShadowDistances) {
    // A barricade lamp scales its flare by the animated level from the flare's own starting scale.
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent<LensFlare>()->scale = 0.5f;
    auto* blink = lamp->AddComponent<BarricadeLight>();
    blink->flareMultiplier = 2.f;
    blink->_light = 0.25f;
    auto* anim = lamp->AddComponent<Animator>();
    anim->SetEnabled(false);
    lamp->AddComponent<EnableAnimator>();
    // One frame gives 0.5 * 2 * 0.25 = 0.25. The starting scale is kept in defaultScale, so later
    // frames do not multiply a value that is already scaled.
    engine_->Step(0.02f);
    EXPECT_TRUE(anim->enabled()) << "switched on at start";
    EXPECT_FLOAT_EQ(blink->defaultScale, 0.5f);
    EXPECT_FLOAT_EQ(lamp->GetComponent<LensFlare>()->scale, 0.25f);
    blink->changeScale = false;
    // With changeScale still on, this level would give 0.5 * 2 * 1 = 1, so the 0.25 below shows
    // that the flare is left alone.
    blink->_light = 1.f;
    engine_->Step(0.02f);
    EXPECT_FLOAT_EQ(lamp->GetComponent<LensFlare>()->scale, 0.25f);

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    auto* shadows = sun->AddComponent<ShadowsCullDistances>();
    // The list has one entry for each of the 32 layers and is filled as soon as the component is
    // added. Only layers 10, 11 and 12 get a distance of their own; the others hold 0.
    ASSERT_EQ(light->layerShadowCullDistances.size(), 32u);
    for (int layer = 0; layer < 32; ++layer) {
        const float want = layer == 10 ? 5.f : layer == 11 ? 15.f : layer == 12 ? 100.f : 0.f;
        EXPECT_EQ(light->layerShadowCullDistances[static_cast<size_t>(layer)], want) << layer;
    }
    // Switching the component off empties the list instead of filling it with zeros.
    shadows->SetEnabled(false);
    EXPECT_TRUE(light->layerShadowCullDistances.empty());
}

// The bollard has three beams: its own, one on the first child and one on the second. A hit puts
// out the first two and must leave the third alone, so the order in which the children are created
// matters here.
TEST_F(SceneProps, ABollardBurstsPutsItsBeamsOutAndItsBurstsDoNotPileUp) {
    auto templates = scenes::BuildMapPropTemplates();
    GameObject* bollard = GameObject::Create("Bollard");
    bollard->AddComponent<FixedJoint>();
    auto* ownBeam = bollard->AddComponent<VolumetricLightBeam>();
    GameObject* lamp = GameObject::Create("Lamp", bollard->transform());
    auto* lampBeam = lamp->AddComponent<VolumetricLightBeam>();
    GameObject* spare = GameObject::Create("Spare", bollard->transform());
    auto* spareBeam = spare->AddComponent<VolumetricLightBeam>();
    auto* stone = bollard->AddComponent<StoneCollision>();
    stone->StonesPs = templates->stoneBurst;
    engine_->Step(0.02f);
    // The test never assigns the joint. The component has taken it from its own object by the end
    // of the first frame.
    EXPECT_EQ(stone->fixedJoint.get(), bollard->GetComponent<FixedJoint>());

    Physics::InjectCollision(bollard, HitBy(CarBody("Untagged", 9)));
    EXPECT_TRUE(ownBeam->enabled()) << "only the car layer counts";

    BoxCollider* car = CarBody();
    // The z of the contact point carries the number of the hit, so the burst that is left can be
    // told apart: z = 4 belongs to the fifth. By then the fourth is 2 s old, past its 1.5 s, and
    // the fifth is 1 s old.
    for (int hit = 0; hit < 5; ++hit) {
        Physics::InjectCollision(bollard, HitBy(car, {1.f, 0.5f, float(hit)}));
        Seconds(1.f);
    }
    EXPECT_TRUE(log_.Contains(LogType::Log, "COLLISION ENTER WITH  Car"));
    // The earlier hit from layer 9 must not be logged either, or the count would be 6. The name in
    // the text is that of the car's root.
    EXPECT_EQ(log_.Count("COLLISION ENTER WITH  "), 5) << "every hit repeats";
    EXPECT_FALSE(ownBeam->enabled());
    EXPECT_FALSE(lampBeam->enabled());
    EXPECT_TRUE(spareBeam->enabled()) << "only the first beam among the children";
    // Each burst plays 1.5 s and removes itself: a second after the fifth hit, only its burst is left.
    const auto bursts = FindObjectsOfType<ParticleSystem>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts.back()->transform()->position(), Vector3(1.f, 0.5f, 4.f));
    EXPECT_EQ(bursts.back()->transform()->rotation(), Quaternion::identity());
}

namespace {

// A parked police car of the city, the player's car, the kit's scene manager and the traffic.
class PoliceChase : public SceneProps {
protected:
    // The base set-up runs first because it boots the engine that all these objects live in. The
    // police car is listed among the traffic's vehicles so that the tests can see whether a chase
    // takes it out, and its trigger is left without a driver, which the first chase test relies
    // on.
    void SetUp() override {
        SceneProps::SetUp();
        templates = scenes::BuildMapPropTemplates();
        auto* kit = GameObject::Create("Kit")->AddComponent<VehicleSceneManager>();
        playerBody = CarBody();
        GameObject* playerRoot = playerBody->transform()->root()->gameObject();
        kit->activePlayerVehicle = playerRoot->AddComponent<CarController>();
        traffic = GameObject::Create("Traffic")->AddComponent<TrafficStarter>();

        police = GameObject::Create("PoliceCar");
        police->transform()->SetPositionAndRotation({10, 0, 30}, Quaternion::Euler(0, 90, 0));
        ownDriver = scenes::MakePoliceCar(police);
        trigger = police->AddComponent<PoliceChaseTrigger>();
        trigger->policeSiren = police->GetComponent<PoliceSiren>();
        traffic->vehicles.push_back(police);
        traffic->InitTrafficNow(15, playerRoot->transform());

        GameObject* hud = GameObject::Create("LevelCanvas");
        // The HUD object is off before it gets its CanvasManager, and the static instance is set
        // by hand instead of being left to the component. The overlay is an object of its own, so
        // its activeSelf can be watched while the HUD stays off.
        hud->SetActive(false);
        CanvasManager::instance = hud->AddComponent<CanvasManager>();
        overlay = GameObject::Create("PoliceEffect");
        overlay->SetActive(false);
        CanvasManager::instance->PoliceEffect = overlay;
    }
    void TearDown() override {
        // The instance is static and would otherwise still name this test's HUD when the next test
        // runs.
        CanvasManager::instance = nullptr;
        SceneProps::TearDown();
    }
    // The chase aims at the root of the car, not at the body collider that touched the police.
    Transform* player() const { return playerBody->transform()->root(); }

    std::shared_ptr<scenes::MapPropTemplates> templates;
    BoxCollider* playerBody = nullptr;
    TrafficStarter* traffic = nullptr;
    GameObject* police = nullptr;
    GameObject* overlay = nullptr;
    AICarController* ownDriver = nullptr;
    PoliceChaseTrigger* trigger = nullptr;
};

}  // namespace

TEST_F(PoliceChase, ACarThatChasesItselfShowsTheOverlaySoundsItsSirenAndKeepsItsTargets) {
    engine_->Step(0.02f);
    // A target that is already in the list shows how a chase adds its own: the player must come
    // second, and the earlier one must still be there.
    Transform* earlier = GameObject::Create("EarlierTarget")->transform();
    ownDriver->targetsInZone.push_back(earlier);

    // This body is on the car layer and lacks only the player's tag, so it is the tag that
    // decides.
    Physics::InjectCollision(police, HitBy(CarBody("Untagged")));
    EXPECT_FALSE(trigger->IsActivated) << "a traffic car hitting the police starts nothing";

    // The player's root is untagged: the tag is on the body collider that touched.
    Physics::InjectCollision(police, HitBy(playerBody));
    ASSERT_TRUE(trigger->IsActivated);
    EXPECT_EQ(trigger->PoliceCar.get(), ownDriver) << "an empty driver field takes the car's own";
    EXPECT_TRUE(ownDriver->enabled());
    EXPECT_EQ(ownDriver->targetChase.get(), player());
    ASSERT_EQ(ownDriver->targetsInZone.size(), 2u) << "the list is not cleared first";
    EXPECT_EQ(ownDriver->targetsInZone[1].get(), player());
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(police->GetComponent<PoliceSiren>()->sirenOn);
    auto* sound = police->GetComponent<AudioSource>();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->clip->name, "Siren");
    EXPECT_TRUE(sound->loop);
    EXPECT_TRUE(police->GetComponent<WaypointIndicator>()->enabled());
    EXPECT_TRUE(police->activeSelf());
    EXPECT_EQ(traffic->vehicles.size(), 1u) << "a car that chases itself stays in the traffic";

    // Once only: a second contact changes nothing.
    overlay->SetActive(false);
    Physics::InjectCollision(police, HitBy(playerBody));
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(ownDriver->targetsInZone.size(), 2u);
}

TEST_F(PoliceChase, ACarThatMustSpawnMakesWayForAChasingCarInItsPlace) {
    AICarController* templateDriver = templates->policeChaseCar->GetComponent<AICarController>();
    // The driver is switched on beforehand so that the check after Instantiate can see it being
    // switched off.
    templateDriver->SetEnabled(true);
    GameObject* parked = GameObject::CreateTemplate("ParkedPolice");
    scenes::MakePoliceCar(parked);
    auto* spawning = parked->AddComponent<PoliceChaseTrigger>();
    spawning->MustSpawn = true;
    // The field names the driver of a template, not one in the scene. With MustSpawn set, the
    // chase is taken up by a new car made from it.
    spawning->PoliceCar = templateDriver;
    // From here on, police and trigger mean this copy. The car from SetUp stays in the scene and
    // in the traffic.
    police = Instantiate(parked, Vector3{-20, 0, 5}, Quaternion::Euler(0, 90, 0));
    trigger = police->GetComponent<PoliceChaseTrigger>();
    traffic->vehicles.push_back(police);
    EXPECT_FALSE(templateDriver->enabled()) << "creating the police car switches the template's driver off";
    engine_->Step(0.02f);

    Physics::InjectCollision(police, HitBy(playerBody));
    ASSERT_TRUE(trigger->IsActivated);
    EXPECT_FALSE(police->activeSelf()) << "the parked car is gone";
    EXPECT_EQ(std::find(traffic->vehicles.begin(), traffic->vehicles.end(), Ref<GameObject>(police)),
              traffic->vehicles.end())
        << "it is out of the traffic";
    EXPECT_FALSE(overlay->activeSelf()) << "the HUD is not touched";

    // The SetUp car and the parked copy have drivers too, so the chaser is found by being the one
    // whose driver is switched on.
    AICarController* chaser = nullptr;
    for (AICarController* ai : FindObjectsOfType<AICarController>())
        if (ai->enabled()) chaser = ai;
    ASSERT_TRUE(chaser);
    GameObject* car = chaser->gameObject();
    EXPECT_NE(car, police);
    EXPECT_EQ(car->transform()->parent(), nullptr);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), Vector3(-20, 0, 5)), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(car->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.f, 0.1f);
    // A new car begins with an empty list, so the player is its only target, unlike the car that
    // chases by itself.
    ASSERT_EQ(chaser->targetsInZone.size(), 1u);
    EXPECT_EQ(chaser->targetChase.get(), player());
    EXPECT_TRUE(car->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(car->GetComponent<WaypointIndicator>()->enabled());
    // The sound and the waypoint are already on at the hit; the siren is looked at one frame
    // later.
    engine_->Step(0.02f);
    EXPECT_TRUE(car->GetComponent<PoliceSiren>()->sirenOn) << "the chasing car comes with its siren on";
}

TEST_F(SceneProps, TheOnlineDoorOpensOnceForAnyCarAndNamesWhatEnteredIt) {
    LogCapture log;
    auto* doorAnim = GameObject::Create("Door")->AddComponent<Animator>();
    auto* door = GameObject::Create("DoorZone")->AddComponent<OpenDoorsTriggerNetwork>();
    door->Open = doorAnim;
    door->OnTriggerEnter(CarBody("Untagged", 0));
    EXPECT_FALSE(door->IsOpen) << "not a car";
    door->OnTriggerEnter(CarBody("Untagged", 8));
    EXPECT_TRUE(door->IsOpen);
    EXPECT_TRUE(doorAnim->GetBool("Open"));
    doorAnim->SetBool("Open", false);
    door->OnTriggerEnter(CarBody("Player", 8));
    EXPECT_FALSE(doorAnim->GetBool("Open")) << "once a scene";
    // All three entries are logged by the name of the collider's object, including the one that is
    // not a car and the one after the door has opened. The name is therefore logged whatever the
    // layer check and the once-only rule decide.
    EXPECT_EQ(log.Count("Body"), 3);
}
