#include "levels/LevelManager.hpp"

#include <algorithm>
#include <cmath>

#include "core/AdsManager.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelScript.hpp"
#include "levels/ModeManager.hpp"

namespace {

constexpr int FreeRideAllowance = 5;

engine::CarController* ActivePlayerVehicle() {
    auto* manager = engine::VehicleSceneManager::Instance();
    return manager ? manager->activePlayerVehicle.get() : nullptr;
}

bool PrimaryPointerHeld() { return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0); }

bool IsTestDrive() {
    auto* manager = engine::VehicleSceneManager::Instance();
    if (!manager || !manager->activePlayerCanvas) return false;
    auto* modes = manager->activePlayerCanvas->GetComponent<ModeManager>();
    return modes && modes->CurrentMode == ModeManager::LevelType::TESTDRIVE;
}

void OpenLostPanel(const std::string& reason) {
    if (CanvasManager::instance) CanvasManager::instance->OpenLostPanel(reason);
}

// The timer is a float that others may set; what is shown or credited from it stays where an
// int (and twice it, the time bonus) can hold it.
float Bounded(float timer) { return std::isfinite(timer) ? std::clamp(timer, -1e9f, 1e9f) : 0.f; }

// Whole seconds left, truncated toward zero as the result screen shows them.
int WholeSeconds(float timer) { return static_cast<int>(Bounded(timer)); }

}  // namespace

std::string LevelManager::TwoDigits(int value) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<long>(value) : value);
    return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

void LevelManager::Awake() {
    levelLoader = GetComponent<LevelLoader>();
    instance = this;
    // As the mode manager decides: the loader plays a career level whatever room mode is stored.
    freeRide = ModeManager::FreeRideChosen();
    starsCount = MaxStarsCount = freeRide ? FreeRideAllowance : PrefKeys::MaxCollisions.Get();
    ShowCollisions();
}

void LevelManager::Start() {
    if (levelLoader) timer = levelLoader->allLevelData.timer;
}

void LevelManager::Update() {
    if (finished || !levelLoader || !levelLoader->LevelLoaded || freeRide) return;
    if (!carController) carController = ActivePlayerVehicle();

    timer -= engine::Time::deltaTime;
    ShowCountdown();

    if (timer <= 0.f && !lost) {
        OpenLostPanel("TIME OUT");
        PlayerProfile::FailedPark();
        lost = true;
        finished = true;
    }
    // A level ends once: the frame that times out must not also finish it.
    if (lost) return;

    if (!carController || !IsOfflineGame) return;  // online the parking spot decides

    if (carController->NGear || engine::Input::GetKeyUp("O")) {
        if (!isParked) {
            ShowGuide(false);
            return;
        }
        if (CarStopped() && !PrimaryPointerHeld()) {
            FinishLevel();
            return;
        }
    }
    ShowGuide(isParked && CarStopped());
}

void LevelManager::ShowCountdown() {
    // The last frame of a level overshoots below zero; the display stops at 00:00, not "-01:59".
    const float shown = std::max(Bounded(timer), 0.f);
    const int minutes = static_cast<int>(std::floor(shown / 60.f));
    const int seconds = static_cast<int>(std::floor(shown - 60.f * static_cast<float>(minutes)));
    if (secondsText) secondsText->text = TwoDigits(seconds);
    if (minsText) minsText->text = TwoDigits(minutes);
}

void LevelManager::ShowCollisions() {
    if (collisionText)
        collisionText->text = std::to_string(MaxStarsCount - starsCount) + "/" + std::to_string(MaxStarsCount);
}

void LevelManager::ShowGuide(bool shown) {
    if (pressToParkGuide) pressToParkGuide->SetActive(shown);
}

bool LevelManager::CarStopped() const { return carController && carController->speed < StoppedSpeed; }

void LevelManager::SetCarController(engine::CarController* car, bool isEngineOn) {
    engine::Debug::Log("PELK LevelManager CAR is -> " + car->gameObject()->name);
    car->canControl = true;
    carController = car;
    car->engineRunning = isEngineOn;
}

void LevelManager::CollideCar() {
    if (freeRide) {
        starsCount -= 1;
        if (starsCount <= 0) {
            starsCount = FreeRideAllowance;
            // Free ride asks only that the ads service exists, not whether the player has ads on.
            if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitialNow();
        }
    } else {
        if (starsCount <= 0) return;
        starsCount -= 1;
        if (starsCount == 0 && IsOfflineGame) {
            PlayerProfile::FailedPark();
            if (!IsTestDrive()) {
                OpenLostPanel("MAX COLLISIONS");
                // The level is over even when no HUD is there to say so.
                finished = true;
            }
        }
    }
    ShowCollisions();
}

void LevelManager::SetParkedState(bool state, float value) {
    isParked = state;
    // The accuracy ends up in the saved average: only finite values within 0..100 get there.
    percent = std::isfinite(value) ? std::clamp(value, 0.f, 100.f) : 0.f;
}

void LevelManager::FinishLevel() {
    ShowGuide(false);
    finished = true;
    if (carController) carController->canControl = false;

    TempXP = engine::Random::Range(200, 600);
    TempCoins = engine::Random::Range(1000, 4000);
    if (PrefKeys::XpMultiplier.Has()) TempXP *= 2;

    const int secondsLeft = WholeSeconds(timer);
    const int level = LevelScript::CurrentLevelId();
    const bool firstPass = PrefKeys::PassedLevel.Get(level) == 0;
    // The awards and a first pass reach the progress file together, or none of them does.
    const bool saved = PlayerProfile::Change([&] {
        PlayerProfile::AddEXP(TempXP);
        PlayerProfile::AddCoins(TempCoins);
        PlayerProfile::AddCoins(2 * secondsLeft);
        PlayerProfile::SuccessPark();
        if (!firstPass) return;
        PlayerProfile::CompletedLevelsTotal += 1;
        PlayerProfile::Save();
        PlayerProfile::LevelCompleted();
    });

    // One past the highest level finished: a first finish of a later level must not record 1.
    PrefKeys::LastCurrentLevel.Set(std::max(LevelScript::LastCurrentLevel(), level + 1));

    if (CanvasManager* hud = CanvasManager::instance.get()) {
        if (!saved) hud->RewardsNotSaved();
        StartCoroutine(saved ? hud->FinishLevelCo(TempCoins, TempXP, secondsLeft) : hud->FinishLevelCo(0, 0, 0));
    }

    // A first pass taken back is a first pass again next time.
    if (firstPass && saved) PrefKeys::PassedLevel.Set(level, 1);
    PrefKeys::StarsLevel.Set(level, std::max(starsCount, PrefKeys::StarsLevel.Get(level)));
}

void LevelManager::IsWin() {
    finished = true;
    if (winObject) winObject->SetActive(true);
}

void LevelManager::IsLoose() {
    finished = true;
    if (looseObject) looseObject->SetActive(true);
}

void LevelManager::ReloadLevel() {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(scene->buildIndex());
}
