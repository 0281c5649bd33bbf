#pragma once
// The map scenes: the ground and scenery of each map, the kit's scene manager, camera and dashboard,
// the HUD, and the level object with the rules and the loader.
#include <string>

#include "engine/core/Scene.hpp"

class LevelLoader;

namespace scenes {

/// Builds the map named `map` (a name of scenes/MapNames.hpp) into the scene being built and
/// returns its loader, set up to load what the preferences ask for when the scene starts.
LevelLoader* BuildMap(const std::string& map);

}  // namespace scenes
