#pragma once
// The level HUD that every driving scene carries: the HUD canvas with its four panels, the fade
// layer, the result screen, the rank-up badge, the first-level control choice, the settings and
// the kit's on-screen controls.
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

class CanvasManager;
class SettingsManager;

namespace scenes {

/// What a driving scene's builder wires to its level rules.
struct LevelHud {
    CanvasManager* canvas = nullptr;  ///< the HUD component, on the root object "LevelCanvas"
    SettingsManager* settings = nullptr;
    engine::Text* collisionText = nullptr;           ///< collision counter, "0/3"
    engine::Text* minsText = nullptr;                ///< countdown minutes
    engine::Text* secondsText = nullptr;             ///< countdown seconds
    engine::GameObject* pressToParkGuide = nullptr;  ///< hidden until the car stands parked
    engine::Button* leaveMatch = nullptr;            ///< the waiting panel's way out; the map binds it to its match
};

/// Builds the HUD "LevelCanvas" (under `parent`, else at the scene root) in the scene being built.
LevelHud BuildLevelHud(engine::Transform* parent = nullptr);

}  // namespace scenes
