#pragma once
// The game's scenes in build order: 0 "ScreenLoader", 1 "GarageScene", the map scenes, "VsCarsScene".
#include <vector>

#include "engine/core/Scene.hpp"

namespace scenes {

void BuildScreenLoader(engine::Scene& scene);
void BuildGarage(engine::Scene& scene);

/// The whole build list.
std::vector<engine::SceneInfo> GameBuildList();
/// Registers the content every scene may ask for by name (catalogues, templates); once per engine.
void RegisterContent();

}  // namespace scenes
