#pragma once
// What the live view shows beside its map, read from the screen as `show` reads it: the driving
// HUD in a few lines and the buttons a player presses by number.
#include <optional>
#include <string>
#include <vector>

#include "app/runner/ShowMap.hpp"
#include "app/runner/ShowText.hpp"

namespace runner {

/// The HUD: the level, the countdown and the collisions; the car's speed and gear; the parking
/// spot's state and accuracy; the notices and panel titles on screen. Lines with nothing to tell
/// are left out.
std::vector<std::string> HudLines(const ScreenShot& shot, const std::optional<SpotState>& spot);

/// A button (or toggle) on screen and the number that presses it; locked ones have no number.
struct LiveButton {
    std::string number;  ///< one digit while there are at most 9 to press, else two ("01" ...)
    std::string label;
    std::string path;
};
/// The buttons and toggles of the shot, in its order; at most 99 get a number.
std::vector<LiveButton> ButtonsOf(const ScreenShot& shot);

/// Where the live view puts its map and its panel on a terminal of `rows` by `columns`.
struct LiveLayout {
    int mapColumns = 0;   ///< characters a row of the map holds (even); 0 when the map does not fit
    int panelColumn = 0;  ///< where the HUD and the buttons start
};
LiveLayout LayoutFor(int rows, int columns);

/// Digits typed towards a button's number: a second digit completes a two-digit number.
class NumberEntry {
public:
    /// The digit typed; returns the whole number once it has `width` digits.
    std::optional<std::string> Digit(char digit, int width);
    /// Digits typed so far ("" when none).
    const std::string& pending() const { return typed_; }
    void Clear() { typed_.clear(); }

private:
    std::string typed_;
};

}  // namespace runner
