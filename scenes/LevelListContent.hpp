#pragma once
// The garage's level-select list: a panel with the scrolling list of level cards.
#include "engine/core/GameObject.hpp"

namespace scenes {

/// Builds the hidden panel "Levels" under `canvas`: the list (cards "Levels/Content/LevelCard N"),
/// its scrollbar "Levels/Scrollbar" and a back button. Showing the panel builds the list.
engine::GameObject* BuildLevelList(engine::Transform* canvas);

}  // namespace scenes
