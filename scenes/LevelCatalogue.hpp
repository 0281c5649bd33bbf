#pragma once
// The career catalogue as scene content: the persistent object with LevelScript and MapScript.
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace scenes {

/// Creates the catalogue object "LevelCatalogue" (twelve levels over three maps) in the scene
/// being built. The first one of a run becomes LevelScript::Instance and survives scene changes;
/// a later one destroys itself, so every scene that needs the catalogue may hold one.
engine::GameObject* BuildLevelCatalogue();

/// A plain card under `parent` ("LevelCard <position>", titled "SEASON " + level number) that
/// starts the catalogue's level at `position` through LevelScript::LoadLevel.
engine::Button* BuildLevelCard(engine::Transform* parent, int position);

}  // namespace scenes
