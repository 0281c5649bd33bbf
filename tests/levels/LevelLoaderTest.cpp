/*
 * Writes small level files, opens a map and checks what LevelLoader makes of them: the player's
 * car, the objects, traffic, barriers and the start routine. Preferences decide the kind of drive,
 * so they are set before a scene is opened, and a test that opens a second scene drops the engine
 * first. Most checks read the loader's public state, the spawned objects or the captured log,
 * where each fault is expected under the name of its level file. Timed parts advance only through
 * engine steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/CarCustomize.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelScript.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "online/NetworkBarrier.hpp"
#include "scenes/MapScenes.hpp"
#include "scenes/ServicesContent.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A valid level that other tests change in one place. Its objects are a cone, a parking target
// turned by 45 degrees and a prop car of variant 2, and several tests rely on this order. Timer,
// start pose and opponent position are chosen to differ from default values, so a field that was
// not read shows up.
LevelLoaderDataJson ThreeCones() {
    LevelLoaderDataJson d;
    d.timer = 75.f;
    d.startPosition = {12, 0.6f, 10};
    d.startRotation = {0, 90, 0};
    d.opponentPosition = {16, 0.6f, 10};
    d.levelObjects = {Obj("Cone", -1, {10, 0, 20}), Obj("ParkingTarget", -1, {12, 0, 30}, {0, 45, 0}),
                      Obj("PropCar", 2, {15, 0, 30}, {0, 180, 0})};
    return d;
}

// Degrees between two rotations; float acos near 1 is good to about 0.05 degrees.
float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
// Twice the error named above, so rounding passes while a really different rotation does not.
constexpr float kSameWay = 0.1f;

// A starter that notes how many level objects stood when traffic was started.
struct SpyStarter : engine::TrafficStarter {
    // Stands in for the map's traffic starter. It takes its notes first and then calls the base
    // method, so traffic still starts as usual and its state can be checked as well.
    ENGINE_COMPONENT(SpyStarter)
    int objectsAtStart = -1;
    // Counts the calls, so a second start is noticed; objectsAtStart stays at -1 as long as there
    // was none.
    int starts = 0;
    void InitTrafficNow(int cars, engine::Transform* centre) override {
        objectsAtStart = LevelLoader::instance->levelObjects->childCount();
        ++starts;
        TrafficStarter::InitTrafficNow(cars, centre);
    }
};

engine::SceneInfo SpyScene() {
    // Builds the normal map and then swaps the loader's starter for the spy. The spy is disabled
    // at first, so finding it enabled later proves that the loader switched it on.
    return {"SpyLot", [](engine::Scene&) {
                LevelLoader* l = scenes::BuildMap("ParkingLot");
                l->trafficStarter = GameObject::Create("SpyTraffic")->AddComponent<SpyStarter>();
                l->trafficStarter->SetEnabled(false);
            }};
}

}  // namespace

TEST_F(LevelSceneTest, SinglePlayerLevelSpawnsTheCarAtTheStartPoseAndTheObjectsInFileOrder) {
    WriteLevel(2, ThreeCones());
    // Car 1 is not the first entry, so a load that ignored the preference and took car 0 would
    // fail on CarID.
    PrefKeys::LastSelectedCar.Set(1);
    OpenOffline(2);

    GameObject* car = playerCar();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->GetComponent<CarCustomize>()->CarID, 1);
    EXPECT_EQ(car->transform()->position(), Vector3(12, 0.6f, 10));
    EXPECT_LT(AngleBetween(car->transform()->rotation(), Quaternion::Euler(0, 90, 0)), kSameWay);
    auto* controller = car->GetComponent<engine::CarController>();
    EXPECT_TRUE(controller->canControl);
    EXPECT_TRUE(controller->engineRunning);
    // The scene manager, the camera and the level manager each keep their own reference to the
    // car, and all three have to name the one just spawned.
    EXPECT_EQ(loader()->sceneManager->activePlayerVehicle.get(), controller);
    EXPECT_EQ(loader()->CarCamera->playerCar.get(), controller);
    EXPECT_TRUE(loader()->LevelLoaded);
    EXPECT_TRUE(LevelManager::instance->IsOfflineGame);
    EXPECT_FLOAT_EQ(LevelManager::instance->timer, 75.f);
    EXPECT_EQ(LevelManager::instance->carController.get(), controller);

    auto objs = spawned();
    // The order of the children is the order in the file; the online barrier numbers are built on
    // the same order.
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0]->tag, "Cone");
    EXPECT_EQ(objs[1]->tag, "ParkingTarget");
    EXPECT_EQ(objs[2]->tag, "PropCar");
    EXPECT_EQ(objs[1]->transform()->position(), Vector3(12, 0, 30));
    EXPECT_LT(AngleBetween(objs[2]->transform()->rotation(), Quaternion::Euler(0, 180, 0)), kSameWay);

    for (const char* line : {"PELK isTestCar False", "PELK HAS OFFLINE KEY ", "PELK LOAD LEVEL 2",
                             "PLAYER CAR IS PELK -> VehicleSceneManager", "PELK LevelManager CAR is -> "})
        EXPECT_TRUE(log_.Contains(line)) << line;
}

TEST_F(LevelSceneTest, PreferencesChooseTheKindOfDrive) {
    struct Case {
        const char* name;
        bool isTestCar, isOffline;
        int freeRide;
        bool carSpawned, objectsSpawned, carParentKept;
    };
    // The rows follow the order of precedence: test drive, then offline, then free ride, and the
    // online duel when none of them applies. Rows one and two also set a lower choice, to show
    // that it is ignored.
    const Case cases[] = {
        {"test drive wins over offline", true, true, 0, false, false, true},
        {"offline wins over free ride", false, true, 1, true, true, true},
        {"free ride", false, false, 1, false, false, false},
        {"online duel", false, false, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys of the previous case, currentLevel among them, which is why it is set
        // again for each case.
        PlayerPrefs::DeleteAll();
        log_.Clear();
        WriteLevel(3, ThreeCones());
        PrefKeys::currentLevel.Set(3);
        // The value is 0 and the test drive is still chosen: for this key its presence counts, not
        // its value.
        if (c.isTestCar) PrefKeys::IsTestCar.Set(0);
        if (c.isOffline) PrefKeys::IsOffline.Set();
        PrefKeys::FreeRideMode.Set(c.freeRide);
        engine_.reset();
        Open("ParkingLot");
        // Free ride destroys carParent, and the reference turns empty only after the next step.
        engine_->Step(dt);  // deferred destroys

        EXPECT_EQ(log_.Contains(std::string("PELK isTestCar ") + (c.isTestCar ? "True" : "False")), true);
        EXPECT_EQ(static_cast<bool>(loader()->carParent), c.carParentKept);
        // The car is looked for only where carParent still exists; in free ride there is nothing
        // left to search.
        if (loader()->carParent) {
            EXPECT_EQ(playerCar() != nullptr, c.carSpawned);
        }
        EXPECT_EQ(loader()->levelObjects->childCount() > 0, c.objectsSpawned);
    }
    // The last case was the online duel: the level number comes from "currentLevel".
    EXPECT_EQ(loader()->levelID, 3);
    // These checks read the scene left by the last row, so the online duel has to stay at the end
    // of the table.
    EXPECT_TRUE(log_.Contains("PELK LOAD SYNC LEVEL ----->>>>>>>>> 3"));
    EXPECT_TRUE(log_.Contains("LLEGA SPAWN OBJECTS"));
    EXPECT_FALSE(LevelManager::instance->IsOfflineGame);
    EXPECT_TRUE(loader()->ConfiguringPlayer->activeSelf());
}

TEST_F(LevelSceneTest, FreeRideClearsTheSceneAndTurnsTrafficOn) {
    // No level file is written here. Traffic and its 15 cars therefore come from the free ride
    // branch itself, and the log must show no level being loaded.
    PrefKeys::FreeRideMode.Set(1);
    Open("BigCity");
    EXPECT_TRUE(loader()->trafficStarter->enabled());
    EXPECT_TRUE(loader()->allLevelData.isHaveTraffic);
    EXPECT_EQ(loader()->allLevelData.TrafficCars, 15);
    EXPECT_FALSE(LevelManager::instance->IsOfflineGame);
    engine_->Step(dt);
    EXPECT_FALSE(loader()->carParent);
    EXPECT_FALSE(log_.Contains("PELK LOAD LEVEL"));
}

TEST_F(LevelSceneTest, SingleKindsIgnoreTheirIdAndMissingObjectsYieldOnlyTheCar) {
    LevelLoaderDataJson d = ThreeCones();
    // Cone and ForwardArrow have one template each, so ids 7 and 99 pick nothing and cause no
    // error. For a kind with variants the same ids would end the load.
    d.levelObjects = {Obj("Cone", 7, {10, 0, 20}), Obj("ForwardArrow", 99, {10, 0, 24})};
    WriteLevel(0, d);
    // Level 1 has no levelObjects field at all and level 4 has an empty list. Both count as a
    // loaded level with a car and no objects.
    WriteLevelText(1, R"({"timer":30,"startPosition":{"x":5,"y":0.6,"z":5}})");
    WriteLevelText(4, R"({"timer":30,"levelObjects":[]})");

    OpenOffline(0);
    auto objs = spawned();
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0]->tag, "Cone");
    EXPECT_EQ(objs[1]->tag, "ForwardArrow");

    for (int level : {1, 4}) {
        SCOPED_TRACE(level);
        engine_.reset();
        OpenOffline(level);
        EXPECT_TRUE(playerCar());
        EXPECT_EQ(loader()->levelObjects->childCount(), 0);
        EXPECT_TRUE(loader()->LevelLoaded);
    }
}

TEST_F(LevelSceneTest, OfflineScaleZeroOrMissingMeansOneAndOnlineKeepsTheTemplateScale) {
    // Three cones at x = 10, 11 and 12: scale all zero, scale left out, and a real scale of (2, 1,
    // 1). Used as it stands, a zero scale would shrink the object to nothing.
    WriteLevelText(5, R"({"levelObjects":[
        {"objectType":"Cone","id":-1,"position":{"x":10,"y":0,"z":10},"scale":{"x":0,"y":0,"z":0}},
        {"objectType":"Cone","id":-1,"position":{"x":11,"y":0,"z":10}},
        {"objectType":"Cone","id":-1,"position":{"x":12,"y":0,"z":10},"scale":{"x":2,"y":1,"z":1}}]})");

    OpenOffline(5);
    auto objs = spawned();
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0]->transform()->localScale, Vector3::one());
    EXPECT_EQ(objs[1]->transform()->localScale, Vector3::one());
    EXPECT_EQ(objs[2]->transform()->localScale, Vector3(2, 1, 1));
    // The correction is also made in the loaded data, so code that reads the record later sees the
    // same scale as the object.
    EXPECT_EQ(loader()->allLevelData.levelObjects[0].scale, Vector3::one()) << "the record is mended too";

    engine_.reset();
    // Without this key the same file is loaded as an online level. There even the cone with scale
    // (2, 1, 1) keeps the size of the online template.
    PrefKeys::IsOffline.Delete();
    PrefKeys::currentLevel.Set(5);
    Open("ParkingLot");
    const Vector3 templateScale =
        engine::Assets::Get<LevelElements>(scenes::kLevelElementsOnlineAsset)->Cone->transform()->localScale;
    for (GameObject* o : spawned()) EXPECT_EQ(o->transform()->localScale, templateScale);
}

TEST_F(LevelSceneTest, UnknownKindsAreSkippedAndTheRestStillSpawns) {
    LevelLoaderDataJson d = ThreeCones();
    // Kinds are compared exactly, including case. The two bad names come first, so the one good
    // cone at z = 22 shows that the loop goes on after them.
    d.levelObjects = {Obj("Cones", -1, {10, 0, 20}), Obj("cone", -1, {10, 0, 21}), Obj("Cone", -1, {10, 0, 22})};
    WriteLevel(6, d);
    OpenOffline(6);
    auto objs = spawned();
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0]->transform()->position(), Vector3(10, 0, 22));
    // The number in the message is the position in the file, which lets an author find the faulty
    // entry.
    EXPECT_TRUE(HasError("Levels/Level 6: object 0 has unknown kind \"Cones\""));
    EXPECT_TRUE(HasError("Levels/Level 6: object 1 has unknown kind \"cone\""));
}

TEST_F(LevelSceneTest, AnOutOfRangeIdEndsTheLoadThereAndTheLevelStillCounts) {
    LevelLoaderDataJson d = ThreeCones();
    // Container has variants 0 to 2, so id 3 at index 4 stops the loop. The four objects before it
    // stay and the cone at index 5 is not spawned.
    d.levelObjects = {Obj("Cone", -1, {10, 0, 20}),  Obj("Cone", -1, {11, 0, 20}),     Obj("PropCar", 0, {14, 0, 20}),
                      Obj("Tables", 1, {16, 0, 20}), Obj("Container", 3, {18, 0, 20}), Obj("Cone", -1, {19, 0, 20})};
    WriteLevel(7, d);
    OpenOffline(7);
    EXPECT_TRUE(playerCar());
    EXPECT_EQ(spawned().size(), 4u);
    // Unlike a malformed file, a bad id does not undo the load: the car and the earlier objects
    // stay and the level counts as loaded.
    EXPECT_TRUE(loader()->LevelLoaded);
    EXPECT_TRUE(HasError("Levels/Level 7: object 4 (Container) has id 3, outside 0..2"));

    // -1 is the usual id of single kinds, but for a kind with variants it lies outside the range
    // like any other bad index.
    d.levelObjects = {Obj("PropCar", -1, {14, 0, 20})};
    WriteLevel(8, d);
    engine_.reset();
    OpenOffline(8);
    EXPECT_EQ(spawned().size(), 0u);
    EXPECT_TRUE(HasError("Levels/Level 8: object 0 (PropCar) has id -1"));
}

TEST_F(LevelSceneTest, AMissingOrMalformedFileSpawnsNothingAndNamesTheFile) {
    // No file was written for level 9, so this is the path where the level cannot be found.
    OpenOffline(9);
    EXPECT_FALSE(playerCar());
    EXPECT_FALSE(loader()->LevelLoaded);
    EXPECT_TRUE(HasError("Levels/Level 9: level file not found"));

    // The text breaks off inside the first object, so the parser fails after the timer was
    // readable. Nothing of the file may be used, not even the car's start.
    WriteLevelText(10, R"({"timer":30,"levelObjects":[{"objectType":"Cone",)");
    engine_.reset();
    OpenOffline(10);
    EXPECT_FALSE(playerCar());
    EXPECT_FALSE(loader()->LevelLoaded);
    EXPECT_TRUE(HasError("Levels/Level 10: malformed level file"));
    EXPECT_EQ(log_.Count("Levels/Level 10"), 1) << "one line per fault";
}

TEST_F(LevelSceneTest, ValuesNoLevelCanMeanRefuseTheFileWithItsErrorLine) {
    struct Case {
        const char* what;
        // Each function spoils one value of an otherwise valid level, so the error can come from
        // nothing else.
        std::function<void(LevelLoaderDataJson&)> spoil;
        const char* error;
    };
    // Several cases sit just beyond a limit: 86401 s against 86400, 65 traffic cars against 64 and
    // 4097 objects against 4096. The others are far off or negative.
    const Case cases[] = {
        {"a timer of 1.2e9 s", [](auto& d) { d.timer = 1.2e9f; }, "timer 1.2e+09 is outside 0..86400 s"},
        {"a timer beyond a day", [](auto& d) { d.timer = 86401.f; }, "timer 86401 is outside"},
        {"a negative timer", [](auto& d) { d.timer = -5.f; }, "timer -5 is outside"},
        {"a start far beyond any map", [](auto& d) { d.startPosition.x = 3e38f; }, "startPosition (3e+38, "},
        {"a huge scale",
         [](auto& d) {
             d.levelObjects[1].scale = {1, 1e30f, 1};
         },
         "object 1 (ParkingTarget) scale"},
        {"an object far away", [](auto& d) { d.levelObjects[2].position.z = -2e5f; }, "object 2 (PropCar) position"},
        {"two billion traffic cars",
         [](auto& d) {
             d.isHaveTraffic = true;
             d.TrafficCars = 2'000'000'000;
         },
         "TrafficCars 2000000000 is outside 0..64"},
        {"one traffic car too many", [](auto& d) { d.TrafficCars = 65; }, "TrafficCars 65 is outside 0..64"},
        {"a negative traffic count", [](auto& d) { d.TrafficCars = -1; }, "TrafficCars -1 is outside 0..64"},
        {"more objects than a lot holds", [](auto& d) { d.levelObjects.resize(4097, d.levelObjects[0]); },
         "levelObjects holds 4097 objects, more than 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLoaderDataJson d = ThreeCones();
        c.spoil(d);
        // The same file is written anew for each case, and the engine and the log start afresh, so
        // the count of one error line belongs to this case alone.
        WriteLevel(12, d);
        engine_.reset();
        log_.Clear();
        OpenOffline(12);
        EXPECT_FALSE(playerCar());
        // The whole file is refused before anything is spawned, in contrast to an id out of range,
        // which keeps what came before it.
        EXPECT_FALSE(loader()->LevelLoaded) << "no countdown, no finish";
        EXPECT_EQ(loader()->levelObjects->childCount(), 0);
        EXPECT_TRUE(HasError(std::string("Levels/Level 12: ") + c.error));
        EXPECT_EQ(log_.Count("Levels/Level 12"), 1) << "one line per fault";
    }
    // Rotations of any finite size still mean a direction, and 64 traffic cars a busy lot.
    LevelLoaderDataJson d = ThreeCones();
    // 3690 degrees are ten full turns and 90 more, the same direction as 90. The 64 traffic cars
    // below are the largest number allowed.
    d.startRotation.y = 3600.f + 90.f;
    d.TrafficCars = 64;
    WriteLevel(12, d);
    engine_.reset();
    OpenOffline(12);
    EXPECT_TRUE(loader()->LevelLoaded);
    EXPECT_EQ(loader()->TrafficCars, 64);
}

TEST_F(LevelSceneTest, OfflineTrafficStartsAroundTheCarBeforeAnyObjectSpawns) {
    LevelLoaderDataJson d = ThreeCones();
    d.isHaveTraffic = true;
    d.TrafficCars = 8;
    WriteLevel(11, d);
    MakeEngine({SpyScene()});
    OpenOffline(11, "SpyLot");
    // The cast holds because SpyScene put a SpyStarter into this field.
    auto* spy = static_cast<SpyStarter*>(loader()->trafficStarter.get());
    EXPECT_TRUE(spy->enabled());
    ASSERT_EQ(spy->starts, 1);
    EXPECT_EQ(spy->trafficCars(), 8);
    EXPECT_EQ(spy->player.get(), playerCar()->transform());
    // 0 means that traffic started while levelObjects was still empty; -1 would mean that it did
    // not start, and 3 that the objects had come first.
    EXPECT_EQ(spy->objectsAtStart, 0);
    EXPECT_TRUE(loader()->HasTraffic);
    EXPECT_EQ(loader()->TrafficCars, 8);
    EXPECT_TRUE(log_.Contains("CAR PLAYER OFFLINE" + playerCar()->name));

    // Online the load leaves traffic to the start routine.
    engine_.reset();
    // The engine is rebuilt after the old one is gone, and without the offline key the scene now
    // loads as an online level.
    PrefKeys::IsOffline.Delete();
    MakeEngine({SpyScene()});
    Open("SpyLot");
    EXPECT_FALSE(loader()->trafficStarter->enabled());
    EXPECT_FALSE(loader()->trafficStarter->running());
    // A coroutine runs up to its first wait as soon as it is started, so the starter can be
    // checked without another step.
    loader()->StartCoroutine(loader()->WaitTillStart(true));
    EXPECT_TRUE(loader()->trafficStarter->enabled());
}

TEST_F(LevelSceneTest, OnlineBarriersAreNumberedInFileOrder) {
    LevelLoaderDataJson d = ThreeCones();
    // Only some objects contain a barrier: both ParkBarriers and Container variant 2, but not
    // variant 0. The barriers therefore stand at indices 0, 2 and 4.
    d.levelObjects = {Obj("ParkBarrier", -1, {10, 0, 20}), Obj("Container", 0, {14, 0, 20}),
                      Obj("ParkBarrier", -1, {18, 0, 20}), Obj("Cone", -1, {20, 0, 20}),
                      Obj("Container", 2, {24, 0, 20})};
    WriteLevel(3, d);
    PrefKeys::currentLevel.Set(3);
    Open("ParkingLot");

    auto objs = spawned();
    ASSERT_EQ(objs.size(), 5u);
    const auto& registry = loader()->networkBarrier->animators;
    ASSERT_EQ(registry.size(), 3u);
    // Maps barrier number to object index: barrier 1 is object 2 and barrier 2 is object 4.
    // Objects without a barrier use up no number.
    const size_t barrierAt[] = {0, 2, 4};
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        GameObject* o = objs[barrierAt[id]];
        EXPECT_EQ(registry[id].NetId, id);
        EXPECT_EQ(registry[id].Animator.get(), o->GetComponentInChildren<engine::Animator>(true));
        // The registry entry and the component on the object have to carry the same number, since
        // that number is what links the two.
        EXPECT_EQ(o->GetComponentInChildren<BarrierManagerNetwork>(true)->id, id);
    }
    EXPECT_FALSE(objs[1]->GetComponentInChildren<BarrierManagerNetwork>(true));
    EXPECT_EQ(loader()->barrierCount, 3);
}

TEST_F(LevelSceneTest, StartRoutineShowsTheAnimationAfterPointTwoAndGivesControlAtThreePointTwo) {
    WriteLevel(2, ThreeCones());
    MakeEngine({{"LotWithMusic", [](engine::Scene&) {
                     // The services are built before the map so that the music controller already
                     // exists when the level runs.
                     scenes::BuildPersistentServices();
                     scenes::BuildMap("ParkingLot");
                 }}});
    OpenOffline(2, "LotWithMusic");
    MusicController* music = MusicController::Instance.get();
    ASSERT_TRUE(music);
    auto* car = playerCar()->GetComponent<engine::CarController>();
    car->canControl = false;  // what the car's own start step does
    auto* body = car->GetComponent<engine::Rigidbody>();
    // Set by hand so that the last check means something: offline the routine must not make the
    // body dynamic.
    body->SetKinematic(true);

    loader()->StartCoroutine(loader()->WaitTillStart(false));
    const float start = engine::Time::time;
    // Steps by 0.01 s until the given time since the routine began. The targets count from that
    // start and do not add up, so overshoot in one call does not shift the next.
    auto stepTo = [&](float t) {
        while (engine::Time::time - start < t) engine_->Step(0.01f);
    };
    // The times lie on both sides of each event: 0.18 and 0.22 around 0.2 s, then 3.17 and 3.25
    // around 3.2 s. The margins leave room for a step or two of rounding.
    stepTo(0.18f);
    EXPECT_FALSE(loader()->animatorStart->activeSelf());
    stepTo(0.22f);
    EXPECT_TRUE(loader()->animatorStart->activeSelf());
    stepTo(3.17f);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(music->currentSong);
    stepTo(3.25f);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(music->currentSong.get(), music->_backGroundMusic[1]->GetComponent<engine::AudioSource>())
        << "the level track fades in";
    EXPECT_TRUE(body->isKinematic()) << "offline the body is left as it is";
}

TEST_F(LevelSceneTest, OnlineStartRoutineHidesTheOverlayAndMakesTheCarDynamic) {
    WriteLevel(2, ThreeCones());
    // The level is loaded offline, which gives a car without an opponent. The argument of
    // WaitTillStart alone selects the online behaviour.
    OpenOffline(2);
    auto* car = playerCar()->GetComponent<engine::CarController>();
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    // The overlay is shown by hand, because an offline load gives no reason to expect it; the
    // routine has to hide it before its first wait.
    loader()->ConfiguringPlayer->SetActive(true);

    loader()->StartCoroutine(loader()->WaitTillStart(true));
    EXPECT_FALSE(loader()->ConfiguringPlayer->activeSelf());
    // 3.3 s goes just past the 3.2 s at which the routine hands over control.
    engine_->StepSeconds(3.3f, dt);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(LevelSceneTest, ReturnToGarageFadesOutThroughTheLoadingSceneAndDropsTheCatalogue) {
    WriteLevel(2, ThreeCones());
    OpenOffline(2);
    GameObject* catalogue = GameObject::Create("LevelCatalogue");
    // The catalogue is made by the test itself, so its disappearance after ReturnToGarage can be
    // seen through LevelScript::Instance.
    catalogue->AddComponent<LevelScript>();
    ASSERT_EQ(LevelScript::Instance(), catalogue->GetComponent<LevelScript>());

    loader()->ReturnToGarage();
    // The target scene is stored at once, while the catalogue goes with the next step and the
    // scene change waits for the fade.
    EXPECT_EQ(PrefKeys::NextScene.Get(), "GarageScene");
    engine_->Step(dt);
    EXPECT_FALSE(LevelScript::Instance());
    EXPECT_EQ(engine_->activeScene()->name(), "ParkingLot") << "the fade runs first";
    // The limit of 200 steps makes a fade that does not end fail the check below instead of
    // hanging the run.
    for (int i = 0; i < 200 && engine_->activeScene()->name() != "ScreenLoader"; ++i) engine_->Step(dt);
    EXPECT_EQ(engine_->activeScene()->name(), "ScreenLoader");
    // The key is used up by the time the loading scene is active, so a later visit does not find
    // an old target.
    EXPECT_FALSE(PrefKeys::NextScene.Has());
}

TEST_F(LevelSceneTest, OpponentPositionComesFromTheCurrentLevelFile) {
    WriteLevel(4, ThreeCones());
    PrefKeys::IsTestCar.Set(0);  // a scene that reads no file itself
    Open("BigCity");
    // Set after the scene has opened, so the position can come only from a file read at the time
    // of the call.
    PrefKeys::currentLevel.Set(4);
    EXPECT_EQ(loader()->GetOpponentPos(), Vector3(16, 0.6f, 10));
}

TEST_F(LevelSceneTest, WithoutLevelManagerTheLoadStopsBeforeTrafficAndObjects) {
    LevelLoaderDataJson d = ThreeCones();
    // The level asks for traffic and has three objects, so finding neither afterwards shows that
    // the load stopped early and not that there was nothing to do.
    d.isHaveTraffic = true;
    d.TrafficCars = 4;
    WriteLevel(2, d);
    MakeEngine({{"NoRules", [](engine::Scene&) {
                     // The same loader, alone on its object.
                     LevelLoader* l = scenes::BuildMap("ParkingLot");
                     // Copies the configured loader onto an object of its own and then switches
                     // the map's loader object off. The copy keeps all references to the map but
                     // has no LevelManager beside it.
                     GameObject::Create("LoneLoader")->AddComponent<LevelLoader>(*l);
                     l->gameObject()->SetActive(false);
                 }}});
    OpenOffline(2, "NoRules");
    EXPECT_TRUE(HasError("Levels/Level 2: "));
    EXPECT_EQ(loader()->levelObjects->childCount(), 0);
    EXPECT_FALSE(loader()->trafficStarter->running());
}
