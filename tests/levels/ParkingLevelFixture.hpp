/*
 * Runs the parking code in a live engine, with no level file, and lets a test steer single frames
 * and contacts. The order matters: SetUp resets the profile and the preferences, the test sets its
 * scene options, and Boot builds the scene and starts the level. The options are read during Boot,
 * so a later change does nothing until the next Boot. Build fills the handles that Boot, the
 * stepping helpers and the contact helpers then work on, so none of those helpers may be called
 * before Boot.
 */
#pragma once
// A small driving scene for the parking rules: the vehicle kit's scene manager and dashboard, the
// HUD, the rules with their loader, one player car and one parking spot. Physics contacts are handed
// to the components directly, as the physics step would.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/AdsManager.hpp"
#include "core/AnalyticsManager.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/CarCustomize.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/CarControllerAdditions.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "levels/ModeManager.hpp"
#include "levels/ParkingTarget.hpp"
#include "online/Test.hpp"
#include "tests/core/ProfileTestSupport.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace parking_test {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

inline constexpr float kFrame = 1.f / 60.f;
// Neither x nor z may be 0 here: the park percentage comes out as 0 for a spot that lies on either
// axis.
inline const Vector3 kSpotPosition{40.f, 0.f, 50.f};
inline const engine::Color kIncorrect{1.f, 0.f, 0.f, 1.f};
inline const engine::Color kCorrect{0.f, 1.f, 0.f, 1.f};

inline GameObject* Child(GameObject* parent, const std::string& name, Vector3 local = {}) {
    GameObject* g = GameObject::Create(name, parent->transform());
    // The offset is local, so the child follows when a test moves or turns the parent.
    g->transform()->localPosition = local;
    return g;
}

inline engine::Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<engine::Text>(); }

class ParkingLevel : public ::testing::Test {
protected:
    // What the scene holds; set while the scene is built.
    Ref<engine::VehicleSceneManager> manager;
    Ref<engine::VehicleDashboard> dashboard;
    Ref<CanvasManager> hud;
    Ref<engine::Text> lostReason;
    Ref<LevelManager> rules;
    Ref<LevelLoader> loader;
    Ref<GameObject> guide;
    Ref<CarControllerAdditions> car;
    Ref<engine::BoxCollider> body;
    Ref<ParkingTarget> spot;
    Ref<GameObject> obstacle;

    // Scene options, set by a test before Boot.
    bool carHasCustomize = false;
    // Has an effect only together with carHasCustomize, because it is stored on that component.
    bool carIsTestDrive = false;
    bool carHasWaypoint = false;  // a disabled waypoint indicator, and the networked player named "ACE"
    bool testDriveMode = false;
    float levelTime = 60.f;
    bool withServices = false;  // the ads and analytics services

    std::unique_ptr<engine::Engine> engine_;
    TestDataFolder data_{"qm-parking"};
    // Initialised from data_, so it must stay declared after it.
    const std::filesystem::path dir_ = data_.path();

    void SetUp() override {
        ResetProfile();
        engine::Random::InitState(1234);
        // A single-player drive; the test-car key keeps the loader from reading a level file.
        PrefKeys::IsOffline.Set();
        PrefKeys::IsTestCar.Set(0);
        // The number turns up again in the results: the analytics event carries ID 4 and the
        // passed-level entry is read under 4.
        PrefKeys::currentLevel.Set(4);
    }

    void TearDown() override {
        // The engine goes first, so the scene objects are gone before the input and profile state
        // is reset.
        engine_.reset();
        engine::Input::Reset();
        ResetProfile();
    }

    /// Builds and opens the scene; the car is the player's, the level is loaded and running.
    void Boot() {
        // Without this, a second Boot in one test would construct the new engine while the old one
        // is still alive.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(
            std::vector<engine::SceneInfo>{{"Map", [this](engine::Scene&) { Build(); }}});
        // Runs Build through the scene's callback. The manager, car, rules and loader handles are
        // unset until then, so the lines below cannot move up.
        engine_->Boot(0);
        manager->RegisterPlayer(car.get());
        rules->SetCarController(car.get(), true);
        // Taken from the preference and not fixed to true, so a test can change the key between
        // SetUp and Boot.
        rules->IsOfflineGame = PrefKeys::IsOffline.Has();
        loader->LevelLoaded = true;
        loader->allLevelData.timer = levelTime;
    }

    void Build() {
        manager = GameObject::Create("VehicleSceneManager")->AddComponent<engine::VehicleSceneManager>();
        GameObject* canvas = GameObject::Create("PlayerCanvas");
        dashboard = canvas->AddComponent<engine::VehicleDashboard>();
        if (testDriveMode) canvas->AddComponent<ModeManager>()->CurrentMode = ModeManager::LevelType::TESTDRIVE;
        manager->activePlayerCanvas = dashboard;

        hud = GameObject::Create("Canvas")->AddComponent<CanvasManager>();
        lostReason = Label("LostReason");
        hud->LostTextReason = lostReason;

        GameObject* level = GameObject::Create("LevelManager");
        rules = level->AddComponent<LevelManager>();
        loader = level->AddComponent<LevelLoader>();
        loader->sceneManager = manager;
        guide = GameObject::Create("PressToPark");
        // Starts hidden, so a guide found active later was switched on by the parking code.
        guide->SetActive(false);
        rules->pressToParkGuide = guide;
        rules->collisionText = Label("Collisions");
        rules->secondsText = Label("Seconds");
        rules->minsText = Label("Minutes");

        if (withServices) {
            GameObject::Create("AdsManager")->AddComponent<AdsManager>();
            GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        }
        BuildCar();
        BuildSpot();
        obstacle = GameObject::Create("Cone");
    }

    void BuildCar() {
        GameObject* g = GameObject::Create("PlayerCar");
        g->layer = 8;
        car = g->AddComponent<CarControllerAdditions>();
        if (carHasCustomize) g->AddComponent<CarCustomize>()->IsTestDrive = carIsTestDrive;
        if (carHasWaypoint) {
            g->AddComponent<engine::WaypointIndicator>()->SetEnabled(false);
            // The leading :: is needed. Inside this class a plain Test means the base class
            // ::testing::Test, whose name is inherited, and not the global component.
            g->AddComponent<::Test>()->playerName = "ACE";
        }
        GameObject* b = Child(g, "Body");
        // The spot judges a collider only if it is named "Body" and tagged "Player"; leaving the
        // spot asks for the tag alone.
        b->tag = "Player";
        b->layer = 8;
        body = b->AddComponent<engine::BoxCollider>();
        body->size = {2.f, 1.f, 4.f};
        GameObject* dims = Child(g, "Dimensions");
        // Local corners of a 2 by 4 footprint, the same as the body collider's: 0 and 1 at the
        // front, 2 and 3 at the back, +x first in each pair. Tests address them by index, so the
        // order must stay.
        const Vector3 corners[4] = {{1, 0, 2}, {-1, 0, 2}, {1, 0, -2}, {-1, 0, -2}};
        for (int i = 0; i < 4; ++i) Child(dims, "Corner" + std::to_string(i), corners[i]);
        // Lifted by 0.1 so that the corners lie inside the trigger, whose box runs from y = 0 to y
        // = 2, and not on its bottom face.
        g->transform()->SetPosition(kSpotPosition + Vector3{0.f, 0.1f, 0.f});
    }

    void BuildSpot() {
        GameObject* g = GameObject::Create("ParkingTarget");
        g->tag = "ParkingTarget";
        g->transform()->SetPosition(kSpotPosition);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.f, 1.f, 0.f};
        // Only a starting size: the first frame with this car replaces 3.4 by 6.5 with 2.6 by 5
        // and keeps the height of 2.
        box->size = {3.4f, 2.f, 6.5f};
        spot = g->AddComponent<ParkingTarget>();
        auto* line = g->AddComponent<engine::LineRenderer>();
        // Outline points are local to the spot, so a corner reads as x = 1.3 and not as 41.3.
        line->useWorldSpace = false;
        line->SetSharedMaterial(engine::MakeMaterial("SpotLine"));
        spot->targetLine = line;
        auto* surface = Child(g, "BgSurface")->AddComponent<engine::MeshRenderer>();
        surface->SetSharedMaterial(engine::MakeMaterial("SpotSurface"));
        spot->BgSurface = surface;
        spot->incorrectColor = kIncorrect;
        spot->correctColor = kCorrect;
        spot->alpha = 0.4f;
        // Margins added on each side of the car: 0.3 along x and 0.5 along z.
        spot->triggerSensibility = {0.3f, 0.5f};
        for (int i = 0; i < 4; ++i) spot->dimensionsTransform[i] = Child(g, "Marker" + std::to_string(i))->transform();
    }

    void Step(int frames = 1) { engine_->StepFrames(frames, kFrame); }
    void StepSeconds(float s) { engine_->StepSeconds(s, kFrame); }

    /// One physics step's report of the car's body inside the spot.
    void BodyStaysInSpot() { spot->OnTriggerStay(body.get()); }

    /// The car's body starts touching `other` (layer given), with or without a contact point.
    void Crash(int layer = 0, bool withPoint = true) {
        obstacle->layer = layer;
        engine::Collision c;
        c.gameObject = obstacle.get();
        c.transform = obstacle->transform();
        // The contact lies at the car's own position with an upward normal; without it the contact
        // list stays empty.
        if (withPoint) c.contacts.push_back({car->transform()->position(), Vector3::up()});
        engine::Physics::InjectCollision(car->gameObject(), c);
    }

    /// The car rolls straight on at this speed (km/h); the kit reads its speed from the body.
    void Roll(float kmh) {
        auto* rb = car->GetComponent<engine::Rigidbody>();
        if (!rb) {
            // Added on first use and then kept, so later calls only change the velocity. Gravity
            // is off because the scene has no ground, and the car would otherwise fall out of the
            // spot.
            rb = car->gameObject()->AddComponent<engine::Rigidbody>();
            rb->SetUseGravity(false);
        }
        // Converts to metres per second: 36 km/h becomes 10 along the car's forward axis.
        rb->SetVelocity(car->transform()->forward() * (kmh / 3.6f));
        car->speed = kmh;
    }

    /// The car stands still in neutral.
    void StopInNeutral() {
        Roll(0.f);
        car->NGear = true;
    }

    engine::Color SurfaceColor() const { return spot->BgSurface->sharedMaterial()->color(); }
    // Both colour helpers fetch the material anew on each call. The outline swaps in its own copy,
    // so a material kept from before the first frame would still show the old colour.
    engine::Color OutlineColor() const { return spot->targetLine->sharedMaterial()->color(); }
};

}  // namespace parking_test
