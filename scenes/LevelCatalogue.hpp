#pragma once
// The career catalogue as scene content: the persistent object with LevelScript and MapScript.
#include "engine/core/GameObject.hpp"

namespace scenes {

/// Creates the catalogue object "LevelCatalogue" (twelve levels over three maps) in the scene
/// being built. The first one of a run becomes LevelScript::Instance and survives scene changes;
/// a later one destroys itself, so every scene that needs the catalogue may hold one.
engine::GameObject* BuildLevelCatalogue();

}  // namespace scenes
