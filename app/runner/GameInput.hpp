#pragma once
#include "app/runner/ScriptRunner.hpp"

namespace runner {
/// Keys and touches of a script, handed to the engine's input.
InputSink GameInput();
}  // namespace runner
