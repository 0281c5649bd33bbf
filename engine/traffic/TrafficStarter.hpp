#pragma once
// The traffic package's starter component: it runs the traffic of a driving scene around one or
// several centre cars (the players). Once started it keeps a pool of cars made from a pool asset's
// templates: it places idle cars on free waypoints within the add distance of a centre (but not
// closer than spawnMinDistance, nor on a disabled waypoint), takes cars beyond the remove distance
// of every centre back into the pool, drives the placed cars along the waypoint graph and cycles
// the junctions' lights. Everything runs in the physics step, on the engine's clock.
//
// The game adds its own start (InitTrafficNow) and its network mode by deriving from this class
// and overriding the hooks below.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/traffic/TrafficCar.hpp"

namespace engine {

class TrafficWaypoints;

/// A car-pool catalogue asset: the templates the traffic makes its cars from, taken in turn.
struct TrafficVehiclePool {
    std::vector<Ref<GameObject>> cars;
};

class TrafficStarter : public Behaviour, public Inspectable {
public:
    ENGINE_COMPONENT(TrafficStarter)

    /// The starter of the loaded scenes (enabled or not), or null.
    static TrafficStarter* Instance();

    // ---- settings (scene values)
    Ref<TrafficWaypoints> waypoints;                 ///< the map's lanes; none: the traffic has no cars
    std::shared_ptr<TrafficVehiclePool> activePool;  ///< the pool the next start makes its cars from
    Ref<Transform> player;                           ///< the centre: the player's car
    float addDistance = 40.f;                        ///< metres from a centre within which cars are placed
    float removeDistance = 50.f;                     ///< metres beyond every centre at which cars go back
    float spawnMinDistance = 30.f;                   ///< no car appears closer than this to a centre
    float greenLightDuration = 10.f;                 ///< seconds of green (and of each group's turn)
    float yellowLightDuration = 3.f;
    float masterVolume = 1.f;  ///< of the traffic cars' sounds
    /// Cars the scene placed in the traffic (parked police cars): in the way of the driven cars,
    /// and taken out by RemoveVehicle.
    std::vector<Ref<GameObject>> vehicles;

    // ---- operations
    /// Starts the traffic with `trafficCars` cars around `Player` with the starter's own distances.
    /// The game overrides both starts.
    virtual void InitTrafficNow(int trafficCars, Transform* Player);
    /// As above around several cars.
    virtual void InitTrafficNow(int trafficCars, const std::vector<Transform*>& Player);
    /// Starts (or restarts) the traffic: `carCount` cars from `pool` around `centres`, placed within
    /// `add` metres and taken back beyond `remove`. The starter's own fields are left as they are.
    /// A count below 0 or above 256 is brought into that range, with a warning.
    void StartTraffic(const std::vector<Transform*>& centres, int carCount, std::shared_ptr<TrafficVehiclePool> pool,
                      float add, float remove, float volume, float greenSeconds, float yellowSeconds);
    /// Takes every placed car within `radius` of `point` back into the pool.
    void RemoveCarsWithin(Vector3 point, float radius);
    /// Waypoints within `radius` of `point` take no new cars until EnableAllWaypoints.
    void DisableWaypointsWithin(Vector3 point, float radius);
    void EnableAllWaypoints();
    /// Takes one car out of the traffic: a placed pool car goes back into the pool, a car the scene
    /// placed is forgotten. While the traffic runs, a car that is not one of its cars only logs
    /// "Vehicle not found"; while it does not run, nothing happens.
    void RemoveVehicle(GameObject* car);
    /// Shows a traffic car at a pose with a master volume (a copy that another peer's traffic drives).
    static void ActivateVehicle(GameObject* car, Vector3 position, Quaternion rotation, float volume);
    /// Hides a traffic car.
    static void DeactivateVehicle(GameObject* car);

    // ---- read-outs
    /// True once started, while the starter is enabled.
    bool running() const { return started_ && isActiveAndEnabled(); }
    int trafficCars() const { return carCount_; }
    /// What the running traffic was started with.
    struct Run {
        float add = 0.f, remove = 0.f, volume = 1.f, green = 0.f, yellow = 0.f;
    };
    const Run& run() const { return run_; }
    const std::shared_ptr<TrafficVehiclePool>& runPool() const { return runPool_; }
    const std::vector<Ref<Transform>>& centres() const { return centres_; }
    /// Every car of the pool, placed or idle.
    const std::vector<Ref<GameObject>>& poolCars() const { return pool_; }
    int placedCarCount() const;
    /// The cars in each junction now, by junction.
    const std::vector<std::vector<TrafficClaim>>& claims() const { return claims_; }
    /// "traffic 12 of 15 cars" while it runs.
    std::string InspectState() const override;

    // ---- hooks for the game's additions
    /// The pool has placed a car (after placing it here).
    virtual void OnPoolCarActivated(GameObject* car, Vector3 position, Quaternion rotation) {
        (void)car, (void)position, (void)rotation;
    }
    /// The pool has taken a car back (after hiding it here).
    virtual void OnPoolCarDeactivated(GameObject* car) { (void)car; }
    /// The pool has made its cars (idle, at the origin).
    virtual void OnPoolCarsLoaded(const std::vector<GameObject*>& cars) { (void)cars; }

    void FixedUpdate() override;
    void OnDisable() override;
    const MethodTable* GetMethodTable() const override;

private:
    void LoadPool(int carCount);
    void Upkeep();
    bool PlaceCar(GameObject* car, int waypoint);
    void TakeBack(GameObject* car);
    bool TrySpawn(int tries);
    float NearestCentre(Vector3 p) const;
    void SnapshotObstacles();

    bool started_ = false;
    int carCount_ = 0;
    std::vector<Ref<Transform>> centres_;
    std::vector<Ref<GameObject>> pool_;
    Run run_;
    std::shared_ptr<TrafficVehiclePool> runPool_, loadedPool_;
    std::vector<std::vector<TrafficClaim>> claims_;  // by junction
    std::vector<TrafficObstacle> obstacles_;
    std::vector<int> candidates_;
    float upkeepTimer_ = 0.f;
    int nextTemplate_ = 0;
};

}  // namespace engine
