#pragma once
// The driving dashboard of every driving scene: the kit's dashboard with the game's parking
// sensors, speed digits and gear label.
#include "engine/core/GameObject.hpp"

class VehicleDashboardAdditions;

namespace scenes {

/// Puts the dashboard on `playerCanvas` with its widgets under "Dashboard" and its beep.
VehicleDashboardAdditions* BuildDashboard(engine::GameObject* playerCanvas);

}  // namespace scenes
