#include "app/runner/GameInput.hpp"

#include "engine/input/Input.hpp"

namespace runner {

InputSink GameInput() {
    return {[](const std::string& key, bool down) { return engine::Input::SetKey(key, down); },
            [](bool down, engine::Vector2 position) {
                // A finger is both the first touch and the primary pointer, as on a phone.
                engine::Input::SetTouchCount(down ? 1 : 0, position);
                engine::Input::SetMousePosition(position);
                engine::Input::SetMouseButton(0, down);
            },
            [](engine::Vector2 position) {
                engine::Input::SetTouchPosition(position);
                engine::Input::SetMousePosition(position);
            }};
}

}  // namespace runner
