#pragma once
// The city map "BigCity": the timed test drive of any catalogue car, and free ride.
#include "engine/core/Scene.hpp"

namespace scenes {

/// Seconds of a test drive in the city.
inline constexpr float kTestDriveSeconds = 60.f;

/// Builds the city into the scene being built: the map's ground, kit, HUD, mode panels, traffic
/// starter and loader, then the streets and buildings, the test car's spawn points and a car
/// placed on the square.
void BuildBigCity(engine::Scene& scene);

}  // namespace scenes
