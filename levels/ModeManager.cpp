/*
 * Decides how a driving scene is played and sets up its timers, traffic and car collisions to
 * match. Awake picks the mode from the preference keys: a test drive comes first, then free ride,
 * and otherwise the "currentLevel" number is shown. Start applies that mode, so it has to be
 * settled in Awake. In a test drive a car from the catalogue replaces the scene's own, Update runs
 * the clock down, and FadeOut returns to the garage. The light and drift buttons work
 * independently of the mode.
 */
#include "levels/ModeManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/AllowedCar.hpp"
#include "garage/CarCustomize.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "levels/LevelScript.hpp"

using engine::Debug;
using engine::GameObject;

namespace {

constexpr int kCarLayer = 8;
constexpr int kTestDriveTrafficCars = 15;

// Accepts an empty reference, so a scene may leave out panels it does not use.
void Show(const engine::Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Two digits at least, the way the countdown label is formatted; halves round away from zero.
std::string TwoDigits(float seconds) {
    // 9.4 gives "09", 9.5 gives "10", -0.4 gives "00" and -1.2 gives "-01". The buffer holds even
    // a 64-bit long with its sign.
    const long v = std::lround(seconds);
    char buf[24];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02ld" : "%02ld", v < 0 ? -v : v);
    return buf;
}

void HideLevelRulesAndChat() {
    // The level loader sits on the same object as the rules, so this deactivates both.
    if (LevelManager::instance) LevelManager::instance->gameObject()->SetActive(false);
    if (CanvasManager::instance && CanvasManager::instance->ChatBTN) CanvasManager::instance->ChatBTN->SetActive(false);
}

}  // namespace

void ModeManager::Awake() {
    // Hidden first because free ride sets no text and relies on the label staying hidden.
    if (LevelNumber) LevelNumber->gameObject()->SetActive(false);
    // The presence of the key selects the test drive; its value is the car index, so car 0 counts
    // as well.
    if (PrefKeys::IsTestCar.Has()) {
        IsTestDrive = true;
        CurrentMode = LevelType::TESTDRIVE;
        if (LevelNumber) {
            LevelNumber->text = "TEST DRIVE";
            LevelNumber->gameObject()->SetActive(true);
        }
    } else if (FreeRideChosen()) {
        CurrentMode = LevelType::FREERIDE;
    } else if (LevelNumber) {
        LevelNumber->text = "LEVEL " + std::to_string(LevelScript::CurrentLevelId() + 1);
        LevelNumber->gameObject()->SetActive(true);
    }
}

// A single-player start sets IsOffline, so a FreeRideMode left at 1 does not turn a career level
// into free ride. It reads only preferences, so LevelManager::Awake can call it without waiting
// for this component's Awake.
bool ModeManager::FreeRideChosen() { return !PrefKeys::IsOffline.Has() && PrefKeys::FreeRideMode.Get() == 1; }

void ModeManager::Start() {
    SetUpMode();
    StartCoroutine(FadeIn());
    // With the toggle at 0, the first press of the drift button switches drift on.
    PrefKeys::DRIFT.Set(0);
}

void ModeManager::SetUpMode() {
    switch (CurrentMode) {
        case LevelType::RACE:
            PrefKeys::IsOffline.Set();
            Show(RaceTimer, true);
            Show(ParkTimer, false);
            Show(TestTimer, false);
            Show(StartEngine, false);
            HideLevelRulesAndChat();
            break;
        case LevelType::PARKING:
            Show(ParkTimer, true);
            Show(RaceTimer, false);
            Show(TestTimer, false);
            // Cars pass through each other while parking. Free ride sets the opposite explicitly
            // instead of relying on whatever was set before.
            engine::Physics::IgnoreLayerCollision(kCarLayer, kCarLayer, true);
            break;
        case LevelType::TESTDRIVE:
            PrefKeys::IsOffline.Set();
            if (trafficStarter) trafficStarter->SetEnabled(true);
            // Runs before the traffic setup below, which needs newUserCar.
            SpawTestCar();
            Show(TestTimer, true);
            Show(RaceTimer, false);
            Show(ParkTimer, false);
            Show(StartEngine, false);
            HideLevelRulesAndChat();
            if (MainCar) engine::Destroy(MainCar.get());
            // newUserCar stays empty when no car could be spawned, and traffic is then not
            // started, since it needs that car's transform.
            if (trafficStarter && newUserCar) {
                trafficStarter->SetEnabled(true);
                trafficStarter->player = newUserCar->transform();
                trafficStarter->InitTrafficNow(kTestDriveTrafficCars, newUserCar->transform());
            }
            break;
        case LevelType::FREERIDE:
            Show(ParkTimer, true);
            Show(RaceTimer, false);
            Show(TestTimer, false);
            Show(StartEngine, false);
            engine::Physics::IgnoreLayerCollision(kCarLayer, kCarLayer, false);
            break;
    }
}

void ModeManager::SpawTestCar() {
    if (!IsTestDrive) return;
    std::vector<GameObject*> points;
    // Empty slots are dropped before the draw, so a random index cannot land on one.
    for (const auto& p : SpawnPoints)
        if (p) points.push_back(p.get());
    if (points.empty()) {
        Debug::LogError("ModeManager: the scene has no spawn points for the test car");
        return;
    }
    GameObject* point = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];

    const int index = PrefKeys::IsTestCar.Get();
    LevelLoader* loader = LevelLoader::instance.get();
    const AllowedCar* catalogue = loader ? loader->allowedCars.get() : nullptr;
    // The index comes from the preferences and may not fit this list, so the range and the entry
    // itself are checked before use.
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->cars.size()) || !catalogue->cars[index].car) {
        Debug::LogError("ModeManager: car " + std::to_string(index) + " is not in the test-drive car catalogue");
        return;
    }
    GameObject* car = engine::Instantiate(catalogue->cars[index].car.get(), point->transform()->position(),
                                          point->transform()->rotation(), nullptr);
    newUserCar = car;
    if (auto* customize = car->GetComponent<CarCustomize>()) customize->IsTestDrive = true;
    // Used up once the car exists, so the next scene does not start another test drive. For the
    // rest of this scene IsTestDrive and CurrentMode carry the state.
    PrefKeys::IsTestCar.Delete();

    auto* kit = engine::VehicleSceneManager::Instance();
    auto* controller = car->GetComponent<engine::CarController>();
    if (!kit || !controller) {
        Debug::LogError("ModeManager: the test car cannot be handed to the vehicle kit");
        return;
    }
    if (kit->activePlayerCamera) kit->activePlayerCamera->SetTarget(controller);
    kit->RegisterPlayer(controller);
}

void ModeManager::Update() {
    if (!IsTestDrive) return;
    timerLimit -= engine::Time::deltaTime;
    if (TestSecs) TestSecs->text = TwoDigits(timerLimit);
    if (timerLimit < 10.f) {
        if (TestMins) TestMins->color = engine::Color::red();
        if (TestSecs) TestSecs->color = engine::Color::red();
    }
    // Update keeps running below zero during the time-out message and the fade; the flag keeps
    // each of those frames from starting another FadeOut.
    if (timerLimit <= 0.f && !transitionStarted) {
        transitionStarted = true;
        StartCoroutine(FadeOut(true));
    }
}

engine::Routine ModeManager::FadeIn() {
    if (!Transition) co_return;
    Transition->gameObject()->SetActive(true);
    Transition->alpha = 1.f;
    // The overlay is tested again after every wait because it can disappear between frames. The
    // step is per frame, not per second: about 100 frames, or some 1.7 s at 60 frames per second.
    // The clamp makes alpha end at exactly 0.
    while (Transition && Transition->alpha > 0.f) {
        Transition->alpha = std::max(0.f, Transition->alpha - 0.01f);
        co_await engine::EndOfFrame{};
    }
    co_await engine::EndOfFrame{};
}

engine::Routine ModeManager::FadeOut(bool returnGarage) {
    Show(TimeOut, true);
    co_await engine::WaitForSecondsRealtime{2.f};
    if (Transition) {
        Transition->gameObject()->SetActive(true);
        Transition->alpha = 0.f;
        while (Transition && Transition->alpha < 1.f) {
            Transition->alpha = std::min(1.f, Transition->alpha + 0.01f);
            co_await engine::EndOfFrame{};
        }
        co_await engine::EndOfFrame{};
    }
    if (returnGarage) {
        // With no next scene stored, scene 0 goes on to the garage, the same route LevelScript
        // takes after the last level.
        PrefKeys::NextScene.Delete();
        engine::SceneManager::LoadScene(0);
    }
}

void ModeManager::TurnOnLights(engine::Button* button) {
    if (MusicController::Instance) MusicController::Instance->LightsSwitch();
    auto* kit = engine::VehicleSceneManager::Instance();
    engine::CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
    if (!car) return;
    // The high beam alone decides the new state and both beams receive it. If only the low beam
    // was on, a press turns both on.
    const bool on = car->highBeamHeadLightsOn;
    car->highBeamHeadLightsOn = !on;
    car->lowBeamHeadLightsOn = !on;
    if (button) ChangeButtonColor(button->GetComponent<engine::Image>(), !on);
}

void ModeManager::SetDrift(engine::Button* button) {
    if (MusicController::Instance) MusicController::Instance->ClickButton2();
    // This is the state before the press. A stored 1 shows the off colour, stores 0 and selects
    // grip; any other value shows the on colour, stores 1 and selects drift.
    const int d = PrefKeys::DRIFT.Get();
    if (button) ChangeButtonColor(button->GetComponent<engine::Image>(), d != 1);
    PrefKeys::DRIFT.Set(d != 1 ? 1 : 0);
    engine::CarController::SetBehaviorPreset(d == 1 ? kGripPreset : kDriftPreset);
}

void ModeManager::ChangeButtonColor(engine::Image* image, bool IsOn) {
    if (image) image->color = IsOn ? kOnColor : kOffColor;
}
