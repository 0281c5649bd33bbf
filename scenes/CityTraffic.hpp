#pragma once
// The city's traffic content: the lanes of "BigCity" as a waypoint graph, its junctions with the
// lights of the middle of the town, and the traffic cars of the two pools.
#include <memory>

#include "engine/traffic/TrafficStarter.hpp"
#include "engine/traffic/TrafficWaypoints.hpp"

namespace scenes {

inline constexpr const char* kTrafficPoolOfflineAsset = "TrafficCarsOffline";
inline constexpr const char* kTrafficPoolOnlineAsset = "TrafficCarsOnline";

/// Street centre lines of the city, west to east and south to north (metres); streets are 20 m wide.
inline constexpr float kCityStreets[] = {-175.f, -125.f, -75.f, -25.f, 25.f, 75.f, 125.f, 175.f};
/// Cars keep right: each lane's middle lies this far right of the street's centre line.
inline constexpr float kLaneOffset = 3.f;
/// Junctions within this distance of the middle (on both axes) have lights.
inline constexpr float kLightsWithin = 75.f;
/// Seconds of green and of yellow at the city's lights.
inline constexpr float kGreenSeconds = 10.f, kYellowSeconds = 3.f;

/// Builds the lanes, the junctions and their lights into the scene being built, under a "Traffic"
/// object of its own; returns the graph.
engine::TrafficWaypoints* BuildCityTraffic();

/// The road around a career map's yard, outside its walls (x -30 to 60, z -25 to 80, a lane each
/// way), for the levels whose file asks for traffic; returns its graph.
engine::TrafficWaypoints* BuildYardRoad();

/// Builds the traffic car templates of the offline and the online pool. Needs an engine.
std::shared_ptr<engine::TrafficVehiclePool> BuildTrafficPool(bool online);

}  // namespace scenes
