#pragma once
// The garage's daily rewards: the package's window with the game's claim and reward table, and
// the reward delivery.
#include "engine/core/GameObject.hpp"

namespace scenes {

/// Builds the hidden panel "RewardsPanel" under `canvas` (days "RewardsPanel/Days/Day N",
/// "RewardsPanel/Claim", "RewardsPanel/NextDay", "RewardsPanel/Close") and the reward delivery.
engine::GameObject* BuildDailyRewards(engine::Transform* canvas);

}  // namespace scenes
