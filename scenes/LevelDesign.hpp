#pragma once
// The level designers' scenes and the save tool that writes their levels to level files.
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "scenes/LevelLayouts.hpp"

namespace scenes {

/// The level-design scene of a layout: its map, the layout's objects placed from the templates
/// under the loader's levelObjects, the start and opponent markers under carParent, and the loader
/// in level-design mode, which saves "Level N.json" into `folder` when the scene starts.
engine::SceneInfo LevelDesignScene(const LevelLayout& layout, const std::string& folder);

/// The save tool: opens the level-design scene of each listed level (all of LevelLayouts() when
/// `levels` is empty) and lets it save into `folder`. Runs its own engine, so call it when no other
/// engine exists. Returns 0 when every file was written, 1 otherwise (the log says why).
int SaveLevels(const std::string& folder, const std::vector<int>& levels = {});

}  // namespace scenes
