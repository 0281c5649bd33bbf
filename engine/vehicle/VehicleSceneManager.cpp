/*
 * Ties the player's car to its camera and dashboard through a manager found on demand. Awake fills
 * in an unset camera and canvas, so a first car registered in Start already has a camera to follow
 * it. Registering and deregistering keep the active vehicle and the active camera's target in
 * step.
 */
#include "engine/vehicle/VehicleSceneManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"

namespace engine {

VehicleSceneManager* VehicleSceneManager::Instance() {
    // Asked for by several behaviours every frame: remember the one found while it stays active.
    static Ref<VehicleSceneManager> cached;
    if (VehicleSceneManager* m = cached.get(); m && m->gameObject()->activeInHierarchy()) return m;
    // Reached when nothing is cached or the cached manager is inactive. A failed search stores
    // null, so the next call searches again.
    cached = FindObjectOfType<VehicleSceneManager>();
    return cached.get();
}

VehicleSceneManager* VehicleSceneManager::GetOrCreate() {
    if (auto* m = Instance()) return m;
    return GameObject::Create("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
}

void VehicleSceneManager::Awake() {
    if (!activePlayerCamera) activePlayerCamera = FindObjectOfType<VehicleCamera>();
    if (!activePlayerCanvas) activePlayerCanvas = FindObjectOfType<VehicleDashboard>();
}

void VehicleSceneManager::Start() {
    if (registerFirstVehicleAsPlayer && !activePlayerVehicle)
        if (auto* car = FindObjectOfType<CarController>()) RegisterPlayer(car);
}

void VehicleSceneManager::RegisterPlayer(CarController* car) {
    activePlayerVehicle = car;
    // SetTarget also snaps, so the camera cuts to the new car instead of gliding over.
    if (VehicleCamera* cam = activePlayerCamera.get()) cam->SetTarget(car);
}

void VehicleSceneManager::RegisterPlayer(CarController* car, bool isControllable, bool engineState) {
    RegisterPlayer(car);
    // A null car has by now cleared the active vehicle and the camera's target; only the control
    // and engine settings are skipped.
    if (!car) return;
    car->SetCanControl(isControllable);
    car->SetEngine(engineState);
}

void VehicleSceneManager::DeRegisterPlayer() {
    // Control is withdrawn while the reference still leads to the car; its engine state is left
    // alone.
    if (CarController* car = activePlayerVehicle.get()) car->SetCanControl(false);
    activePlayerVehicle = nullptr;
    if (VehicleCamera* cam = activePlayerCamera.get()) cam->RemoveTarget();
}

void VehicleSceneManager::SetActivePlayerCamera(VehicleCamera* camera) {
    activePlayerCamera = camera;
    if (camera && activePlayerVehicle) camera->SetTarget(activePlayerVehicle.get());
}

void VehicleSceneManager::SetActivePlayerCanvas(VehicleDashboard* canvas) { activePlayerCanvas = canvas; }

}  // namespace engine
