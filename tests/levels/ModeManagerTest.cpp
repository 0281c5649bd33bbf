/*
 * Opens the city and the parking lot under different stored preferences and checks what the mode
 * set-up makes of them: mode, labels, timers, the test car, traffic and whether cars collide.
 * Further tests run the test-drive countdown, the fades and the light and drift buttons. The keys
 * steer the scene's start, so they are stored before Open, and usually one frame is stepped before
 * anything is read. Preferences, layer collisions and vehicle settings outlive the engine; the
 * fixture puts the last two back, and tests that loop over modes clear the preferences themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include "core/PrefKeys.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "engine/vehicle/VehicleSettings.hpp"
#include "garage/CarCustomize.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/ModeManager.hpp"
#include "scenes/BigCityScene.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using namespace engine;
using Mode = ModeManager::LevelType;

namespace {

class ModeTest : public LevelSceneTest {
protected:
    // A player who has driven before: the very first level's control choice (which stops time)
    // does not open.
    void SetUp() override {
        LevelSceneTest::SetUp();
        PrefKeys::PassedLevel.Set(0, 1);
        VehicleSettings::Reset();
    }
    void TearDown() override {
        // Setting up a mode can switch collisions of layer 8 with itself, and the drift button
        // changes the selected preset. Both are global, so without these resets the next test
        // would start from whatever this one left.
        Physics::ResetLayerCollisions();
        VehicleSettings::Reset();
        LevelSceneTest::TearDown();
    }
    // Looked up anew on each call, so it also works after engine_ has been replaced, when a stored
    // pointer would dangle.
    ModeManager* modes() const { return FindObjectOfType<ModeManager>(); }
    // By path, hidden objects included.
    GameObject* Get(const char* path) const {
        // The first match wins; the visit still runs through the remaining objects. Null when no
        // loaded object has the path.
        GameObject* go = nullptr;
        ForEachLoadedObject([&](GameObject* g) {
            if (!go && g->Path() == path) go = g;
        });
        return go;
    }
    // Takes the parents into account: an active object under a hidden panel is not shown. A path
    // that matches nothing also gives false.
    bool Shown(const char* path) const {
        GameObject* go = Get(path);
        return go && go->activeInHierarchy();
    }
    // The path must name an existing object with a Text component, as neither is checked.
    std::string Text(const char* path) const { return Get(path)->GetComponent<engine::Text>()->text; }
    void Step(int frames = 1) { engine_->StepFrames(frames, dt); }
};

}  // namespace

TEST_F(ModeTest, PreferenceKeysChooseTheModeTheLoaderBranchAndTheLabel) {
    struct Case {
        const char* what;
        bool testCar, offline, freeRide;
        Mode mode;
        const char* loaderLine;    // the loader's line for its branch; null: it loads nothing
        const char* label;         // null: hidden
        const char* timer;         // the timer panel shown
        int carCollisionsIgnored;  // layer 8 with itself after the set-up: 1 off, 0 on, -1 untouched
    };
    // The rows overlap, which pins the order of precedence: the test car wins over both other
    // keys, offline wins over free ride (the career level has both and is PARKING), free ride
    // counts when it stands alone, and with no key the mode is PARKING again.
    const Case cases[] = {
        {"test drive", true, true, true, Mode::TESTDRIVE, nullptr, "TEST DRIVE", "PlayerCanvas/TestTimer", -1},
        {"career level", false, true, true, Mode::PARKING, "PELK HAS OFFLINE KEY ", "LEVEL 4", "LevelCanvas/Timer", 1},
        {"online free ride", false, false, true, Mode::FREERIDE, nullptr, nullptr, "LevelCanvas/Timer", 0},
        {"online duel", false, false, false, Mode::PARKING, "PELK LOAD SYNC LEVEL ----->>>>>>>>> 3", "LEVEL 4",
         "LevelCanvas/Timer", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine_.reset();
        PlayerPrefs::DeleteAll();
        // DeleteAll has just removed the value stored by the fixture, so it is written again for
        // each case.
        PrefKeys::PassedLevel.Set(0, 1);
        // The stored level counts from 0 and the label from 1: 3 shows as LEVEL 4, while the
        // loader's log line prints the 3 itself.
        PrefKeys::currentLevel.Set(3);
        if (c.testCar) PrefKeys::IsTestCar.Set(1);
        if (c.offline) PrefKeys::IsOffline.Set();
        if (c.freeRide) PrefKeys::FreeRideMode.Set(1);
        // The switch is global: start from the opposite of what the mode should leave.
        Physics::IgnoreLayerCollision(8, 8, c.carCollisionsIgnored != 1);
        // For a row expecting 1 the pair starts out colliding, for 0 and -1 it starts out ignored.
        // A mode that forgot to set the switch would therefore fail its row, and the test drive
        // must leave the ignored state as it found it.
        const bool before = Physics::GetIgnoreLayerCollision(8, 8);
        // Contains searches the whole log, so lines from the previous case would be found again
        // without this.
        log_.Clear();
        Open("BigCity");
        Step();

        EXPECT_EQ(modes()->CurrentMode, c.mode);
        EXPECT_EQ(modes()->IsTestDrive, c.testCar);
        EXPECT_EQ(log_.Contains("PELK isTestCar True"), c.testCar);
        EXPECT_EQ(log_.Contains("PELK HAS OFFLINE KEY "),
                  c.loaderLine && std::string(c.loaderLine) == "PELK HAS OFFLINE KEY ");
        // The null test comes first because a std::string must not be built from a null pointer.
        // Just the prefix is compared here; the full line with its level number is checked below.
        EXPECT_EQ(log_.Contains("PELK LOAD SYNC LEVEL"),
                  c.loaderLine && std::string(c.loaderLine).starts_with("PELK LOAD SYNC"));
        if (c.loaderLine) {
            EXPECT_TRUE(log_.Contains(c.loaderLine));
        }
        if (c.label) {
            EXPECT_TRUE(Shown("PlayerCanvas/LevelNumber"));
            EXPECT_EQ(Text("PlayerCanvas/LevelNumber"), c.label);
        } else {
            EXPECT_FALSE(Shown("PlayerCanvas/LevelNumber"));
        }
        // Exactly one of the three panels may show: the one named by the row must be visible and
        // the other two hidden.
        for (const char* timer : {"PlayerCanvas/TestTimer", "PlayerCanvas/RaceTimer", "LevelCanvas/Timer"})
            EXPECT_EQ(Shown(timer), std::string(timer) == c.timer) << timer;
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 8),
                  c.carCollisionsIgnored < 0 ? before : c.carCollisionsIgnored == 1);
        EXPECT_EQ(PrefKeys::DRIFT.Get(), 0) << "the start stores the drift button as off";
    }
}

TEST_F(ModeTest, RaceSetUpHidesTheRulesAndTheChat) {
    Open("BigCity");
    Step();
    ModeManager* m = modes();
    // Deleted so that finding the key afterwards proves SetUpMode stored it. The mode is set by
    // hand and the set-up run over a scene that has already started, so it also has to hide the
    // level timer which a start without mode keys shows.
    PrefKeys::IsOffline.Delete();
    m->CurrentMode = Mode::RACE;
    m->SetUpMode();
    EXPECT_TRUE(PrefKeys::IsOffline.Has());
    EXPECT_TRUE(Shown("PlayerCanvas/RaceTimer"));
    EXPECT_FALSE(Shown("PlayerCanvas/TestTimer"));
    EXPECT_FALSE(Shown("LevelCanvas/Timer"));
    EXPECT_FALSE(Shown("PlayerCanvas/StartEngine"));
    EXPECT_FALSE(LevelManager::instance->gameObject()->activeSelf());
    EXPECT_FALSE(CanvasManager::instance->ChatBTN->activeSelf());
}

TEST_F(ModeTest, TestDriveSpawnsTheCatalogueCarAtASpawnPointWithTrafficAroundIt) {
    PrefKeys::IsTestCar.Set(3);
    PrefKeys::IsOffline.Set();
    Open("BigCity");
    Step();
    ModeManager* m = modes();
    GameObject* car = m->newUserCar.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<CarCustomize>()->CarID, 3);
    EXPECT_TRUE(car->GetComponent<CarCustomize>()->IsTestDrive);
    // The key is used up by the spawn; if it stayed, the next scene opened would be a test drive
    // again.
    EXPECT_FALSE(PrefKeys::IsTestCar.Has());
    EXPECT_EQ(Text("PlayerCanvas/LevelNumber"), "TEST DRIVE");

    // The spawn point is picked at random, so any of them will do here; the next test checks that
    // all of them come up.
    bool atAPoint = false;
    for (const auto& p : m->SpawnPoints)
        atAPoint = atAPoint || Vector3::Distance(p->transform()->position(), car->transform()->position()) < 1e-3f;
    EXPECT_TRUE(atAPoint);
    EXPECT_EQ(car->transform()->parent(), nullptr);

    auto* kit = VehicleSceneManager::Instance();
    // The scene's own car is removed, so the vehicle manager and its camera both have to be moved
    // over to the new one.
    EXPECT_EQ(kit->activePlayerVehicle.get(), car->GetComponent<CarController>());
    EXPECT_EQ(kit->activePlayerCamera->playerCar.get(), car->GetComponent<CarController>());

    EXPECT_FALSE(GameObject::Find("MainCar")) << "the car placed in the scene goes";
    EXPECT_FALSE(LevelManager::instance->gameObject()->activeSelf());
    EXPECT_FALSE(CanvasManager::instance->ChatBTN->activeSelf());
    EXPECT_FALSE(Shown("PlayerCanvas/StartEngine"));
    ASSERT_NE(m->trafficStarter.get(), nullptr);
    EXPECT_TRUE(m->trafficStarter->enabled());
    EXPECT_TRUE(m->trafficStarter->running());
    EXPECT_EQ(m->trafficStarter->trafficCars(), 15);
    EXPECT_EQ(m->trafficStarter->player.get(), car->transform());

    // The test car is the player's at once, before the level's start routine would give control.
    const Vector3 from = car->transform()->position();
    Input::SetKey("UpArrow", true);
    engine_->StepSeconds(2.f, dt);
    Input::SetKey("UpArrow", false);
    EXPECT_TRUE(car->GetComponent<CarController>()->canControl);
    EXPECT_GT(Vector3::Distance(from, car->transform()->position()), 3.f) << "the test car drives off";
}

TEST_F(ModeTest, EverySpawnPointServesAndAMissingCarIsLogged) {
    std::set<int> used;
    for (uint32_t seed = 1; seed <= 24 && used.size() < 4; ++seed) {
        engine_.reset();
        // Written on every pass because the spawn deletes it. Car 0 is a valid choice, so it is
        // the key's presence and not a non-zero value that starts a test drive.
        PrefKeys::IsTestCar.Set(0);
        // Seeded before the scene opens, since the start draws the spawn point. Fixed seeds make
        // the run repeatable, and the loop ends as soon as four different points were used.
        Random::InitState(seed);
        Open("BigCity");
        Step();
        ModeManager* m = modes();
        for (size_t i = 0; i < m->SpawnPoints.size(); ++i)
            if (Vector3::Distance(m->SpawnPoints[i]->transform()->position(), m->newUserCar->transform()->position()) <
                1e-3f)
                used.insert(static_cast<int>(i));
    }
    EXPECT_EQ(used.size(), 4u);

    engine_.reset();
    PrefKeys::IsTestCar.Set(9);
    Open("BigCity");
    Step();
    EXPECT_TRUE(HasError("car 9 is not in the test-drive car catalogue"));
    EXPECT_FALSE(modes()->newUserCar);
}

TEST_F(ModeTest, TestDriveCountsDownTurnsRedAndFadesToTheGarageOnRealTime) {
    PrefKeys::IsTestCar.Set(2);
    PrefKeys::IsOffline.Set();
    PrefKeys::NextScene.Set("BigCity");
    Open("BigCity");
    ModeManager* m = modes();
    ASSERT_EQ(m->timerLimit, 60.f);
    const float step = 0.25f;  // exact in binary, so the countdown lands on halves and wholes
    auto frame = [&] { engine_->Step(step); };

    frame();
    EXPECT_EQ(m->TestSecs->text, "60") << "59.75 shows 60";
    while (m->timerLimit > 10.f) frame();
    EXPECT_EQ(m->TestSecs->text, "10");
    // The colour follows the exact time and not the rounded text: at 10.0 the text is 10 and not
    // red, at 9.75 it is still 10 but red.
    EXPECT_NE(m->TestSecs->color, Color::red());
    frame();  // 9.75
    EXPECT_EQ(m->TestSecs->text, "10");
    EXPECT_EQ(m->TestSecs->color, Color::red());
    EXPECT_EQ(m->TestMins->color, Color::red());
    while (m->timerLimit > 9.5f) frame();
    EXPECT_EQ(m->TestSecs->text, "10") << "halves round away from zero";
    frame();
    EXPECT_EQ(m->TestSecs->text, "09");

    while (m->timerLimit > 0.f) frame();
    EXPECT_TRUE(m->transitionStarted);
    EXPECT_TRUE(m->TimeOut->activeSelf());
    // The game is paused from here on: the wait before the fade runs on real time all the same.
    Time::timeScale = 0.f;
    const float zeroAt = Time::realtimeSinceStartup;
    // The overlay counts as started once it is active and no longer fully transparent; being
    // active is not enough. The limit of 3 seconds ends the test if the fade never comes.
    while (!m->Transition->gameObject()->activeSelf() || m->Transition->alpha == 0.f) {
        frame();
        ASSERT_LT(Time::realtimeSinceStartup - zeroAt, 3.f) << "the fade-out did not start";
    }
    // The wait can be noticed only at a frame's end, so one frame of 0.25 either way is allowed
    // around the 2 seconds, which are eight frames.
    EXPECT_NEAR(Time::realtimeSinceStartup - zeroAt, 2.f, step + 1e-4f);
    EXPECT_EQ(m->TestSecs->text, "00") << "the countdown stands while time does";

    int frames = 0;
    while (SceneManager::GetActiveScene()->name() == "BigCity" && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "ScreenLoader");
    // A full fade is 1 / 0.01 = 100 frames, and the loop above ended with the first rise already
    // made, which leaves 99.
    EXPECT_GE(frames, 99) << "the overlay rises by 0.01 a frame";
    EXPECT_FALSE(PrefKeys::NextScene.Has()) << "the loader then opens the garage";
}

TEST_F(ModeTest, CountdownGoesOnShowingBelowZero) {
    PrefKeys::IsTestCar.Set(0);
    Open("BigCity");
    ModeManager* m = modes();
    m->timerLimit = 0.75f;
    // Eight frames take 2 seconds off 0.75, giving -1.25, shown rounded as -01. Zero is reached
    // after three frames, so 1.25 seconds of the 2-second wait have passed and the scene, with m
    // in it, is still loaded.
    for (int i = 0; i < 8; ++i) engine_->Step(0.25f);
    EXPECT_TRUE(m->transitionStarted);
    EXPECT_EQ(m->timerLimit, -1.25f);
    EXPECT_EQ(m->TestSecs->text, "-01");
}

TEST_F(ModeTest, FadeInUncoversTheSceneAndLeavesTheOverlayActive) {
    Open("BigCity");
    ModeManager* m = modes();
    ASSERT_TRUE(m->Transition);
    Step();
    EXPECT_TRUE(m->Transition->gameObject()->activeSelf());
    EXPECT_NEAR(m->Transition->alpha, 0.98f, 1e-4f) << "once at the start, once at the end of the frame";
    Step(60);
    // Sixty frames at 0.01 each take 0.98 down to 0.38. Another sixty would end at -0.22, so the
    // exact 0 expected below shows that the fade stops there.
    EXPECT_NEAR(m->Transition->alpha, 0.38f, 1e-3f);
    Step(60);
    EXPECT_EQ(m->Transition->alpha, 0.f);
    EXPECT_TRUE(m->Transition->gameObject()->activeSelf());
}

TEST_F(ModeTest, HeadlightButtonSetsBothBeamsFromTheHighBeam) {
    PrefKeys::IsTestCar.Set(1);
    Open("BigCity");
    Step();
    CarController* car = VehicleSceneManager::Instance()->activePlayerVehicle.get();
    ASSERT_NE(car, nullptr);
    auto* button = Get("PlayerCanvas/LightsButton")->GetComponent<Button>();
    auto* image = button->GetComponent<Image>();

    car->lowBeamHeadLightsOn = true;  // only the high beam decides
    // With the low beam on and the high beam off, a toggle going by the low beam would switch both
    // off here; both must come on instead.
    ASSERT_TRUE(button->Press());
    EXPECT_TRUE(car->highBeamHeadLightsOn);
    EXPECT_TRUE(car->lowBeamHeadLightsOn);
    EXPECT_EQ(image->color, Color(59 / 255.f, 187 / 255.f, 241 / 255.f, 145 / 255.f));
    ASSERT_TRUE(button->Press());
    EXPECT_FALSE(car->highBeamHeadLightsOn);
    EXPECT_FALSE(car->lowBeamHeadLightsOn);
    EXPECT_EQ(image->color, Color(1.f, 1.f, 1.f, 185 / 255.f));
}

TEST_F(ModeTest, DriftButtonTogglesBetweenTheGripAndTheDriftPreset) {
    VehicleSettings::behaviorSelectedIndex = 1;
    PrefKeys::DRIFT.Set(1);
    Open("BigCity");
    Step();
    // A drift flag stored before the scene opened does not survive the start, so the first press
    // below switches to drift and not back to grip.
    EXPECT_EQ(PrefKeys::DRIFT.Get(), 0);
    EXPECT_EQ(VehicleSettings::behaviorSelectedIndex, 1) << "the start leaves the preset alone";
    auto* button = Get("PlayerCanvas/DriftButton")->GetComponent<Button>();
    auto* image = button->GetComponent<Image>();

    ASSERT_TRUE(button->Press());
    EXPECT_EQ(VehicleSettings::behaviorSelectedIndex, ModeManager::kDriftPreset);
    EXPECT_EQ(PrefKeys::DRIFT.Get(), 1);
    EXPECT_EQ(image->color, ModeManager::kOnColor);
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(VehicleSettings::behaviorSelectedIndex, ModeManager::kGripPreset);
    EXPECT_EQ(PrefKeys::DRIFT.Get(), 0);
    EXPECT_EQ(image->color, ModeManager::kOffColor);
    // The drift preset has the looser rear.
    EXPECT_LT(VehicleSettings::Preset(ModeManager::kDriftPreset).rearFrictionSlip,
              VehicleSettings::Preset(ModeManager::kGripPreset).rearFrictionSlip);
}

TEST_F(ModeTest, CarsPassThroughEachOtherInAParkingLevelAndCollideInFreeRide) {
    for (bool freeRide : {false, true}) {
        SCOPED_TRACE(freeRide ? "free ride" : "parking");
        engine_.reset();
        // Also removes the mode key of the previous pass, so each pass gets the mode it asks for.
        PlayerPrefs::DeleteAll();
        PrefKeys::PassedLevel.Set(0, 1);
        if (freeRide) PrefKeys::FreeRideMode.Set(1);
        Open("ParkingLot");
        Step();
        // Two cars on layer 8 driven at each other, high above the lot.
        auto makeCar = [](float x, float vx) {
            GameObject* go = GameObject::Create("OnlineCar");
            go->layer = 8;
            go->transform()->localPosition = {x, 20.f, 25.f};
            go->AddComponent<BoxCollider>()->size = {2.f, 1.5f, 4.f};
            auto* body = go->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetVelocity({vx, 0.f, 0.f});
            return go;
        };
        // The cars start 12 apart and close at 12 per second, so their centres would meet after 1
        // second. If they pass through each other they have swapped places after 2 seconds, near x
        // = 18 and x = 6; if they collide, the first stays on the lower side. With gravity off
        // nothing else moves them.
        GameObject* a = makeCar(6.f, 6.f);
        GameObject* b = makeCar(18.f, -6.f);
        engine_->StepSeconds(2.f, dt);
        const bool passed = a->transform()->position().x > b->transform()->position().x;
        EXPECT_EQ(passed, !freeRide);
    }
}

TEST_F(ModeTest, EveryCitySpawnPointFacesAnOpenStreet) {
    Open("BigCity");
    Step();
    ModeManager* m = modes();
    ASSERT_EQ(m->SpawnPoints.size(), 4u);
    for (const auto& p : m->SpawnPoints) {
        SCOPED_TRACE(p->name);
        Transform* t = p->transform();
        // Raised by 1 so that the rays run above the road surface. The mask leaves out layer 8,
        // the cars' layer, so a car standing in the street does not count as a building.
        const Vector3 eye = t->position() + Vector3{0.f, 1.f, 0.f};
        EXPECT_FALSE(Physics::Raycast(eye, t->forward(), 40.f, ~(1 << 8))) << "a building ahead";
        EXPECT_FALSE(Physics::Raycast(eye, t->right(), 6.f, ~(1 << 8))) << "a building beside";
        EXPECT_FALSE(Physics::Raycast(eye, -t->right(), 6.f, ~(1 << 8))) << "a building beside";
    }
}
