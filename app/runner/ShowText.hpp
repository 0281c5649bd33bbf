#pragma once
// What the runner reads off a widget, shared by `show` and the commands that check or set one.
#include <optional>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace runner {

/// The text an object shows: what was typed into its input field, the chosen option of its
/// dropdown, its 3D text, else its label; none when it shows no text.
std::optional<std::string> TextOf(const engine::GameObject* go);
/// A picked colour as #RRGGBBAA.
std::string Hex(engine::Color c);

}  // namespace runner
