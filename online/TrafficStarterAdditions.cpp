/*
 * Starts the traffic around the players' cars and, on an online host, keeps the clients' copies of
 * the pool cars in step. Start picks the mode and the vehicle pool that both InitTrafficNow
 * overloads pass on, so it has to run before them. Online, Update looks for the host's car frame
 * by frame, then starts the traffic once through StartOnline. From then on the pool's callbacks
 * spawn, show and hide cars, while CatchUpNewPeers brings late clients up to date.
 */
#include "online/TrafficStarterAdditions.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/LevelLoader.hpp"
#include "online/NetworkCar.hpp"
#include "online/NetworkTrafficLight.hpp"
#include "online/Test.hpp"

using engine::Debug;
using engine::GameObject;
using engine::Transform;
using engine::net::NetworkClient;
using engine::net::NetworkServer;

namespace {

// Whether this peer owns the player's car (the host's own car, on the host).
bool Owned(const Test* t) {
    const auto* id = t ? t->GetComponentInParent<engine::net::NetworkIdentity>() : nullptr;
    return id && id->hasAuthority();
}

}  // namespace

void TrafficStarterAdditions::Start() {
    IsFreeRide = PrefKeys::FreeRideMode.Get() == 1;
    addDistance = 40.f;
    removeDistance = 50.f;
    // Free ride counts as multiplayer even when the IsOffline key exists; otherwise the mere
    // presence of that key, whatever its value, selects the single-player pool.
    if (!PrefKeys::IsOffline.Has() || IsFreeRide) {
        isMultiplayerMode = true;
        activePool = multiplayerVehiclePool;
    } else {
        activePool = singleplayerVehiclePool;
    }
    trafficLights.clear();
    for (NetworkTrafficLight* light : engine::FindObjectsOfType<NetworkTrafficLight>(true)) {
        trafficLights.emplace_back(light);
        light->gameObject()->SetActive(true);
    }
}

void TrafficStarterAdditions::Update() {
    if (!isMultiplayerMode || !NetworkServer::active()) return;
    // Stands before the isPlayerSet test because clients can still become ready after the traffic
    // has started.
    CatchUpNewPeers();
    if (isPlayerSet) return;
    if (!player) {
        FindPlayers();
        return;  // the start waits for the next frame
    }
    StartOnline();
}

bool TrafficStarterAdditions::FindPlayers() {
    if (IsFreeRide) {
        SinglePlayer = engine::FindObjectOfType<Test>();
        if (!SinglePlayer) return false;
        player = SinglePlayer->transform();
        return true;
    }
    // Until the local player exists no car can be recognised as the host's own; Update simply
    // tries again next frame.
    if (!NetworkClient::localPlayer()) return false;
    // Rebuilt on each attempt, so the attempt that finds the host's car also fixes the list
    // StartOnline uses a frame later.
    players.clear();
    for (Test* t : engine::FindObjectsOfType<Test>()) players.emplace_back(t);
    for (size_t i = 0; i < players.size() && i < 2; ++i) {
        Test* t = players[i].get();
        if (!Owned(t)) continue;
        player = t->transform();
        Debug::Log("PLAYER " + std::to_string(i) + " FOUND " + t->gameObject()->name);
        return true;
    }
    return false;
}

void TrafficStarterAdditions::StartOnline() {
    Debug::Log("PLAYER SET TRUE");
    // Set before the level is checked, so a level without traffic is not tried again every frame.
    isPlayerSet = true;
    if (IsFreeRide) {
        InitTrafficNow(kFreeRideCars, SinglePlayer ? SinglePlayer->transform() : player.get());
        Debug::Log("INIT FREE RIDE");
        return;
    }
    LevelLoader* loader = LevelLoader::instance.get();
    if (!loader || !loader->allLevelData.isHaveTraffic) return;
    std::vector<Transform*> cars;
    for (size_t i = 0; i < players.size() && i < 2; ++i)
        if (Test* t = players[i].get()) cars.push_back(t->transform());
    InitTrafficNow(loader->allLevelData.TrafficCars, cars);
    if (cars.size() == 2)
        Debug::Log("PLAYER SETTED  FOUND " + cars[0]->gameObject()->name + " AND " + cars[1]->gameObject()->name);
}

// Returns null offline, on a pure client and for a car without a NetworkCar, which turns the pool
// callbacks below into no-ops there.
NetworkCar* TrafficStarterAdditions::Networked(GameObject* car) const {
    if (!isMultiplayerMode || !NetworkServer::active() || !car) return nullptr;
    return car->GetComponent<NetworkCar>();
}

void TrafficStarterAdditions::OnPoolCarActivated(GameObject* car, engine::Vector3 position,
                                                 engine::Quaternion rotation) {
    if (NetworkCar* net = Networked(car)) net->ActivateVehicle(position, rotation, run().volume);
}

void TrafficStarterAdditions::OnPoolCarDeactivated(GameObject* car) {
    if (NetworkCar* net = Networked(car)) net->DeactivateVehicle();
}

void TrafficStarterAdditions::OnPoolCarsLoaded(const std::vector<GameObject*>& cars) {
    if (!isMultiplayerMode) return;
    // One coroutine per car, because the pool may place each of them at a different time.
    for (GameObject* car : cars) StartCoroutine(SpawnOncePlaced(car));
}

// Holds a Ref, since the car can be destroyed while this waits over many frames. A position of
// exactly zero counts as not placed yet, so a car is spawned only after it has been moved.
engine::Routine TrafficStarterAdditions::SpawnOncePlaced(engine::Ref<GameObject> car) {
    while (car && car->transform()->position() == engine::Vector3::zero()) co_await engine::NextFrame{};
    if (!car || !NetworkServer::active()) co_return;
    NetworkServer::Spawn(car.get());
    // Taken back before it could be spawned: its copies must not stand where it was.
    if (NetworkCar* net = Networked(car.get()); net && !car->activeSelf()) net->DeactivateVehicle();
}

// Compares the ready remote clients with those of the previous call. If readyPeers_ was {1} and
// now 1 and 2 are ready, 2 is new and the cars are sent again. Since the whole set is replaced, a
// client that drops out and comes back under the same id counts as new.
void TrafficStarterAdditions::CatchUpNewPeers() {
    std::set<int> ready;
    bool joined = false;
    for (const auto& [id, conn] : NetworkServer::connections()) {
        if (!conn->isReady || conn->isLocal()) continue;
        ready.insert(id);
        joined |= !readyPeers_.count(id);
    }
    readyPeers_ = std::move(ready);
    if (!joined) return;
    // Its copies came in as the cars stood when they were spawned, with none of their lights.
    for (const auto& ref : poolCars()) {
        GameObject* car = ref.get();
        NetworkCar* net = Networked(car);
        if (!net || !net->isServer()) continue;
        net->ResendLights();
        if (!car->activeSelf()) net->DeactivateVehicle();
    }
}

void TrafficStarterAdditions::InitTrafficNow(int trafficCars, Transform* Player) {
    Transform* centre = Player;
    if (!isMultiplayerMode) {
        auto* kit = engine::VehicleSceneManager::Instance();
        engine::CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
        centre = car ? car->transform() : nullptr;
    }
    // ClearAroundPlayer works around this member, so it must be set before the call below.
    player = centre;
    StartTraffic({centre}, trafficCars, activePool, kStartAddDistance, kStartRemoveDistance, masterVolume,
                 greenLightDuration, yellowLightDuration);
    ClearAroundPlayer();
}

void TrafficStarterAdditions::InitTrafficNow(int trafficCars, const std::vector<Transform*>& Player) {
    // Leaves player as it is: in an online duel it is the host's own car from FindPlayers, and the
    // clearing is centred on that.
    StartTraffic(Player, trafficCars, activePool, kStartAddDistance, kStartRemoveDistance, kDuelMasterVolume,
                 greenLightDuration, yellowLightDuration);
    ClearAroundPlayer();
}

// Uses two radii: a traffic car 60 m away is removed (under 70) while a waypoint at 60 m stays
// enabled (over 50); one at 40 m is off until the call 5 seconds later. Without a player only that
// delayed call is made.
void TrafficStarterAdditions::ClearAroundPlayer() {
    if (Transform* centre = player.get()) {
        RemoveCarsWithin(centre->position(), kClearAround);
        DisableWaypointsWithin(centre->position(), kNoNewCarsWithin);
    }
    Invoke("EnableAllWaypoints", kWaypointsBackAfter);
}
