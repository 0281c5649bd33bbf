#pragma once
// The traffic package's starter component of a driving scene. The simulation behind it (waypoints,
// pools, lights) is not built yet: the starter keeps every start it was asked for, so that callers
// and tests can see what traffic would run.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class TrafficStarter : public Behaviour {
public:
    ENGINE_COMPONENT(TrafficStarter)

    struct Start {
        int trafficCars = 0;
        Ref<Transform> player;
    };

    /// Starts the traffic with `trafficCars` cars around `Player`.
    virtual void InitTrafficNow(int trafficCars, Transform* Player);

    /// Every start asked for, oldest first.
    std::vector<Start> starts;
};

}  // namespace engine
