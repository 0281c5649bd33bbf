#pragma once
// What the runner reads off the screen, shared by `show`, the commands that check or set a widget,
// and the live view, which picks its HUD and its buttons from what `show` would print.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace runner {

/// The text an object shows: what was typed into its input field, the chosen option of its
/// dropdown, its 3D text, else its label; none when it shows no text.
std::optional<std::string> TextOf(const engine::GameObject* go);
/// A picked colour as #RRGGBBAA.
std::string Hex(engine::Color c);

/// One line of `show`: what kind of thing stands at an object path and what it says.
struct ScreenItem {
    std::string kind;        ///< the word the line starts with: "button", "text", "toggle", "car", "state", ...
    std::string path;        ///< the object's path
    std::string said;        ///< the rest of the line: a quoted text, a value, "(locked)"
    std::string text;        ///< a button's label, a text's or a toggle's own words, unquoted
    bool pressable = false;  ///< a button or toggle that takes a click now
};

/// The active scene and everything `show` lists, in its order.
struct ScreenShot {
    std::string scene;
    std::vector<ScreenItem> items;
};

/// Reads the loaded scenes as a player's screen would show them.
ScreenShot ReadScreen();
/// Prints the shot as `show` does: the scene, then one indented line an item.
void PrintScreen(std::ostream& out, const ScreenShot& shot);

}  // namespace runner
