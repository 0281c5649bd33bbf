/*
 * Keeps a car with a CarCustomize component from being controlled until canStart is set, and
 * passes the player's crashes and parked state on to LevelManager. StartStep clears both flags and
 * starts the wait, and the coroutine then turns canStart into canControl. PreUpdate runs the clock
 * that CollisionPreHook uses to space out counted crashes.
 */
#include "levels/CarControllerAdditions.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/CarCustomize.hpp"
#include "levels/LevelManager.hpp"
#include "online/Test.hpp"

bool CarControllerAdditions::IsActivePlayerVehicle() const {
    auto* manager = engine::VehicleSceneManager::Instance();
    return manager && manager->activePlayerVehicle.get() == this;
}

void CarControllerAdditions::StartStep() {
    auto* look = GetComponent<CarCustomize>();
    if (!look || look->IsTestDrive) return;
    canStart = false;
    canControl = false;
    Play();
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->name() == "VsCarsScene") return;
    if (auto* marker = GetComponent<engine::WaypointIndicator>()) {
        marker->SetEnabled(true);
        if (auto* player = GetComponent<::Test>()) marker->description = player->playerName;
    }
}

void CarControllerAdditions::Play() {
    // Stopping the earlier routine first leaves a single waiter, however often this is called.
    if (waitRoutine) StopCoroutine(waitRoutine);
    waitRoutine = StartCoroutine(WaitTillCan());
}

engine::Routine CarControllerAdditions::WaitTillCan() {
    for (;;) {
        // The wait comes before the check, so control is never given in the middle of a frame,
        // even if canStart is already true.
        co_await engine::EndOfFrame{};
        if (canStart) break;
    }
    canControl = true;
    waitRoutine = {};
}

void CarControllerAdditions::PreUpdate() { timer += engine::Time::deltaTime; }

void CarControllerAdditions::SetParkedState(bool isParked) {
    if (!IsActivePlayerVehicle() || !LevelManager::instance) return;
    // The spot keeps reporting the parked car after the finish; the result screen has no guide.
    if (isParked && LevelManager::instance->finished) return;
    if (auto* guide = LevelManager::instance->pressToParkGuide.get()) guide->SetActive(isParked);
}

void CarControllerAdditions::CollisionPreHook(const engine::Collision& collision) {
    // The first contact point is read below, so an empty list must leave here.
    if (collision.contacts.empty()) return;
    EmitContactParticles(collision.contacts[0].point);
    const int otherLayer = collision.gameObject ? collision.gameObject->layer : 0;
    if (otherLayer == IgnoredCollisionLayer || timer <= CollisionDebounce) return;
    if (!IsActivePlayerVehicle() || !canControl || !LevelManager::instance) return;
    LevelManager::instance->CollideCar();
    // Only a counted crash restarts the clock. A contact at 0.3 s is dropped without extending the
    // gap, and one at 0.6 s counts.
    timer = 0.f;
}
