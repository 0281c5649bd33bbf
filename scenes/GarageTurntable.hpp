#pragma once
// What sits around the garage screen's car: the turntable and its pivot, the day and night
// lights, the finish sliders and the upgrade strip.
#include "engine/core/Transform.hpp"

class GarageUI;

namespace scenes {

/// Builds them into the garage scene being built; `canvas` is the garage's canvas. Call it after
/// the showroom (the camera) and the panels (the sliders go on the paint and tint panels).
void BuildGarageTurntable(GarageUI& g, engine::Transform* canvas);

}  // namespace scenes
