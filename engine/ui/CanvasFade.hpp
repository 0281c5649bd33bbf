#pragma once
// The full-screen fades of the game's screens: a canvas group's alpha stepped once per frame.
#include "engine/core/Routine.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

/// Activates the group's object at alpha `from`, then at the end of every frame steps the alpha by
/// `step` towards `to` until it gets there, and waits one more end of frame. Ends early once the
/// group is gone. The owner that starts it decides what follows.
Routine FadeCanvasGroup(Ref<CanvasGroup> group, float from, float to, float step = 0.01f);

}  // namespace engine
