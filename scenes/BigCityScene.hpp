#pragma once
// The city map "BigCity": the timed test drive of any catalogue car, and free ride.
#include "engine/core/Scene.hpp"

namespace scenes {

/// Seconds of a test drive in the city.
inline constexpr float kTestDriveSeconds = 60.f;

/// Builds the city into the scene being built: the map's streets and blocks, the kit, the HUD, the
/// mode panels, the traffic starter and the loader, then the test car's spawn points and a car
/// placed on the square.
void BuildBigCity(engine::Scene& scene);

}  // namespace scenes
