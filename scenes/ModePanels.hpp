#pragma once
// Scene content of the driving modes on the kit's player canvas: the race and test-drive timers,
// the start-engine control, the time-out banner, the level label, the fade overlay and the
// headlight and drift buttons, all wired to the canvas's ModeManager.
#include "engine/core/GameObject.hpp"

class ModeManager;

namespace scenes {

/// Adds (or takes) the ModeManager of `playerCanvas` and builds its widgets under the canvas.
/// `parkTimer` is the HUD's level countdown, shown by the parking and free-ride set-ups; may be null.
ModeManager* BuildModePanels(engine::GameObject* playerCanvas, engine::GameObject* parkTimer);

}  // namespace scenes
