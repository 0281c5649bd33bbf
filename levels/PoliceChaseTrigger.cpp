/*
 * Turns the first hit by the player's car into a police chase. The collision sets IsActivated,
 * which blocks any further start, switches the siren on and looks up the player's car as the
 * target. MustSpawn then decides the path: either a copy of the template takes this car's place in
 * the traffic, or this car's own driver is enabled and the HUD overlay shown. Both paths end in
 * Chase, which hands the target to the AI.
 */
#include "levels/PoliceChaseTrigger.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/CanvasManager.hpp"

using engine::AICarController;
using engine::GameObject;
using engine::Transform;

namespace {

Transform* PlayerCarTransform() {
    auto* kit = engine::VehicleSceneManager::Instance();
    engine::CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
    return car ? car->transform() : nullptr;
}

// The driver is switched on even when no player car was found; it then simply gets no target from
// here.
void Chase(AICarController* ai, Transform* target) {
    ai->SetEnabled(true);
    if (!target) return;
    ai->targetsInZone.push_back(target);
    ai->targetChase = target;
}

void Enable(engine::Behaviour* b) {
    if (b) b->SetEnabled(true);
}

}  // namespace

void PoliceChaseTrigger::Awake() {
    // The template's driver stays off, so that the copy only drives once the chase enables it.
    if (MustSpawn && PoliceCar) PoliceCar->SetEnabled(false);
}

void PoliceChaseTrigger::OnCollisionEnter(const engine::Collision& collision) {
    // The tag sits on the player's body collider, not on the car's root that owns the body.
    if (IsActivated || !collision.collider || !collision.collider->CompareTag("Player")) return;
    StartChase();
}

void PoliceChaseTrigger::StartChase() {
    IsActivated = true;
    if (policeSiren) policeSiren->SetSiren(true);
    Transform* target = PlayerCarTransform();
    if (MustSpawn) SpawnChasingCar(target);
    else ChaseWithThisCar(target);
}

void PoliceChaseTrigger::SpawnChasingCar(Transform* target) {
    // IsActivated is already set by now, so a missing template is final: this car stays active and
    // later hits do not try again.
    if (!PoliceCar) {
        engine::Debug::LogError(gameObject()->name + ": no chasing car to spawn");
        return;
    }
    GameObject* car = engine::Instantiate(PoliceCar->gameObject(), transform()->position(), transform()->rotation());
    if (auto* ai = car->GetComponent<AICarController>()) {
        // Emptied first, so that the player's car is the only entry once Chase has added it.
        ai->targetsInZone.clear();
        Chase(ai, target);
    }
    Enable(car->GetComponent<engine::AudioSource>());
    Enable(car->GetComponent<engine::WaypointIndicator>());
    // The copy takes its pose from this car, so this car is switched off and dropped from the
    // traffic only after the spawn.
    gameObject()->SetActive(false);
    if (auto* traffic = engine::TrafficStarter::Instance()) traffic->RemoveVehicle(gameObject());
}

void PoliceChaseTrigger::ChaseWithThisCar(Transform* target) {
    if (!PoliceCar) PoliceCar = GetComponent<AICarController>();
    if (CanvasManager::instance && CanvasManager::instance->PoliceEffect)
        CanvasManager::instance->PoliceEffect->SetActive(true);
    Enable(GetComponent<engine::AudioSource>());
    Enable(GetComponent<engine::WaypointIndicator>());
    if (PoliceCar) Chase(PoliceCar.get(), target);
}
