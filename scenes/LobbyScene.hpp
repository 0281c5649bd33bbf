#pragma once
// The lobby of a parking duel, "VsCarsScene": the two players' cars on a forecourt at the network
// manager's two start points, and the lobby screen "VsCanvas".
#include "engine/core/Scene.hpp"

namespace scenes {

void BuildLobby(engine::Scene& scene);

}  // namespace scenes
