#include "online/TrafficStarterAdditions.hpp"

#include "core/PrefKeys.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "online/Test.hpp"

using engine::Transform;

void TrafficStarterAdditions::Start() {
    IsFreeRide = PrefKeys::FreeRideMode.Get() == 1;
    addDistance = 40.f;
    removeDistance = 50.f;
    if (!PrefKeys::IsOffline.Has() || IsFreeRide) {
        isMultiplayerMode = true;
        activePool = multiplayerVehiclePool;
    } else {
        activePool = singleplayerVehiclePool;
    }
}

void TrafficStarterAdditions::InitTrafficNow(int trafficCars, Transform* Player) {
    Transform* centre = Player;
    if (!isMultiplayerMode) {
        auto* kit = engine::VehicleSceneManager::Instance();
        engine::CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
        centre = car ? car->transform() : nullptr;
    }
    player = centre;
    StartTraffic({centre}, trafficCars, activePool, kStartAddDistance, kStartRemoveDistance, masterVolume,
                 greenLightDuration, yellowLightDuration);
    ClearAroundPlayer();
}

void TrafficStarterAdditions::InitTrafficNow(int trafficCars, const std::vector<Transform*>& Player) {
    StartTraffic(Player, trafficCars, activePool, kStartAddDistance, kStartRemoveDistance, kDuelMasterVolume,
                 greenLightDuration, yellowLightDuration);
    ClearAroundPlayer();
}

void TrafficStarterAdditions::ClearAroundPlayer() {
    if (Transform* centre = player.get()) {
        RemoveCarsWithin(centre->position(), kClearAround);
        DisableWaypointsWithin(centre->position(), kNoNewCarsWithin);
    }
    Invoke("EnableAllWaypoints", kWaypointsBackAfter);
}
