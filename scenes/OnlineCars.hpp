#pragma once
// What makes a car model an online one: its network identity, the networked player car with its
// name tag, lights and wheel pivots, the replicated look, and the pose that follows its owner.
#include "engine/core/GameObject.hpp"

namespace scenes {

/// Turns the car model `car` (a template built by CarModels) into the online model of its index.
void AddNetworkedPlayer(engine::GameObject* car);

}  // namespace scenes
