#include "engine/traffic/TrafficStarter.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"

namespace engine {

TrafficStarter* TrafficStarter::Instance() { return FindObjectOfType<TrafficStarter>(true); }

void TrafficStarter::InitTrafficNow(int trafficCars, Transform* Player) { starts.push_back({trafficCars, Player}); }

void TrafficStarter::RemoveVehicle(GameObject* car) {
    if (!running()) return;
    auto it = std::find_if(vehicles.begin(), vehicles.end(),
                           [&](const Ref<GameObject>& v) { return car && v.get() == car; });
    if (it == vehicles.end()) {
        Debug::Log("Vehicle not found");
        return;
    }
    removed.push_back(*it);
    vehicles.erase(it);
}

}  // namespace engine
