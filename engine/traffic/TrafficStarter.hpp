#pragma once
// The traffic package's starter component of a driving scene. The simulation behind it (waypoints,
// pools, lights) is not built yet: the starter keeps every start it was asked for, and the cars the
// scene hands it as its traffic, so that callers and tests can see what traffic would run.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class TrafficStarter : public Behaviour {
public:
    ENGINE_COMPONENT(TrafficStarter)

    struct Start {
        int trafficCars = 0;
        Ref<Transform> player;
    };

    /// The starter of the loaded scenes (enabled or not), or null.
    static TrafficStarter* Instance();

    /// Starts the traffic with `trafficCars` cars around `Player`.
    virtual void InitTrafficNow(int trafficCars, Transform* Player);
    /// Takes one car out of the traffic. While the traffic runs, a car that is not one of its cars
    /// only logs "Vehicle not found"; while it does not run, nothing happens.
    void RemoveVehicle(GameObject* car);
    /// True once a start was asked for while the starter is enabled.
    bool running() const { return isActiveAndEnabled() && !starts.empty(); }

    /// Every start asked for, oldest first.
    std::vector<Start> starts;
    /// The cars of the traffic (placed by the scene until the simulation spawns its own).
    std::vector<Ref<GameObject>> vehicles;
    /// Cars taken out by RemoveVehicle, oldest first.
    std::vector<Ref<GameObject>> removed;
};

}  // namespace engine
