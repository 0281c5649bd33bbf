#include "engine/traffic/TrafficStarter.hpp"

namespace engine {

void TrafficStarter::InitTrafficNow(int trafficCars, Transform* Player) { starts.push_back({trafficCars, Player}); }

}  // namespace engine
