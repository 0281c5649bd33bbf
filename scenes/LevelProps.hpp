#pragma once
// The templates of the placeable level objects, for single-player and for online levels.
#include <memory>

#include "levels/LevelElements.hpp"

namespace scenes {

/// Builds one catalogue's templates (online: barriers carry their networked trigger). Needs an engine.
std::shared_ptr<LevelElements> BuildLevelElements(bool online);

}  // namespace scenes
