#pragma once
// The traffic package's starter with what the game adds to it: its start around one or several
// cars (the level loader, the test drive and online play call it), and the network mode, in which
// the host waits for the players' cars, starts the traffic around them, and has every car that its
// pool places or takes back shown or hidden on every client.
// Fields set in scenes/MapScenes.cpp (BuildMap).
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/traffic/TrafficStarter.hpp"

class NetworkCar;
class NetworkTrafficLight;
class Test;

class TrafficStarterAdditions : public engine::TrafficStarter {
public:
    ENGINE_COMPONENT(TrafficStarterAdditions)

    // Distances and times of the starts below.
    static constexpr float kStartAddDistance = 80.f;
    static constexpr float kStartRemoveDistance = 80.f;
    static constexpr float kClearAround = 70.f;      ///< cars this close to the player go at once
    static constexpr float kNoNewCarsWithin = 50.f;  ///< for the first seconds
    static constexpr float kWaypointsBackAfter = 5.f;
    static constexpr float kDuelMasterVolume = 0.6f;
    static constexpr int kFreeRideCars = 15;

    bool isMultiplayerMode = false;                               ///< the traffic is the host's, for an online game
    bool isPlayerSet = false;                                     ///< the online start has been done
    bool IsFreeRide = false;                                      ///< "FreeRideMode" was 1 at start
    std::vector<engine::Ref<Test>> players;                       ///< the player cars found in a duel
    engine::Ref<Test> SinglePlayer;                               ///< the car found in free ride
    std::vector<engine::Ref<NetworkTrafficLight>> trafficLights;  ///< every networked light of the scene
    std::shared_ptr<engine::TrafficVehiclePool> multiplayerVehiclePool, singleplayerVehiclePool;

    void Start() override;
    /// The host, online: finds the players' cars, then starts the traffic around them (once).
    void Update() override;
    /// Around one car: the given one online, else the kit's player vehicle (the argument is then not used).
    void InitTrafficNow(int trafficCars, engine::Transform* Player) override;
    /// Around several cars (an online duel), with the master volume of a duel.
    void InitTrafficNow(int trafficCars, const std::vector<engine::Transform*>& Player) override;

    /// Online on the host, each car the pool places or takes back is shown or hidden on every client.
    void OnPoolCarActivated(engine::GameObject* car, engine::Vector3 position, engine::Quaternion rotation) override;
    void OnPoolCarDeactivated(engine::GameObject* car) override;
    /// Online, each car is spawned on the network once the pool has placed it for the first time.
    void OnPoolCarsLoaded(const std::vector<engine::GameObject*>& cars) override;

private:
    /// Clears the player's surroundings and brings the waypoints back a little later.
    void ClearAroundPlayer();
    bool FindPlayers();
    void StartOnline();
    NetworkCar* Networked(engine::GameObject* car) const;
    engine::Routine SpawnOncePlaced(engine::Ref<engine::GameObject> car);
    /// A client that has just joined gets the idle cars hidden and the cars' lights again.
    void CatchUpNewPeers();
    std::set<int> readyPeers_;
};
