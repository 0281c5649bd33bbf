#pragma once
// The live view: the game full-screen on a terminal, driven with the keys. The map of `show map`
// sized to the terminal, the driving HUD, and the buttons on screen with a number to press,
// redrawn ten times a second while the game steps at 60 frames a second of wall time.
//
//   arrows, W A S D   drive (a key holds while the terminal repeats it, and briefly after)
//   N neutral   Space handbrake (both let go of the pedals)   Backspace the lift   O the park key
//   digits    press the listed button (two digits once more than nine are listed)
//   : or Esc  a command line for any runner command (`show`, `click PATH`, `seconds S`, ...)
//   + -       zoom the map in and out
//   q         leaves the view
#include <string>

namespace engine {
class Engine;
}

namespace runner {

/// Runs the live view on the terminal of standard input and output until the player leaves it:
/// kOk then; kBadScript, with the reason in `why`, when there is no terminal or the view is open
/// already.
int RunLive(engine::Engine& engine, std::string& why);

}  // namespace runner
