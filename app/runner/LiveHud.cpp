/*
 * Turns a ScreenShot into what the live view prints beside its map: HUD lines, a numbered button
 * list, and the columns where map and panel go. The HUD's first line and its notices share a set
 * of paths, so that a text told in the one is not repeated in the other. Between calls nothing is
 * remembered but the digits a NumberEntry holds.
 */
#include "app/runner/LiveHud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Utf8.hpp"

namespace runner {
namespace {

constexpr const char* kLevel = "PlayerCanvas/LevelNumber";
constexpr const char* kMinutes = "LevelCanvas/Timer/Minutes";
constexpr const char* kSeconds = "LevelCanvas/Timer/Seconds";
constexpr const char* kCollisionsTitle = "LevelCanvas/Collisions/Title";
constexpr const char* kCollisions = "LevelCanvas/Collisions/Count";
constexpr size_t kMaxNotices = 4;
constexpr int kMaxNumbered = 99;
// The map block is its title line, the frame around its rows and two legend lines; the view keeps
// two lines at the bottom for answers and for the keys or the command line.
constexpr int kMapExtraRows = 5, kBottomRows = 2;
constexpr int kPanelColumns = 36, kMinMapColumns = 16;

const ScreenItem* Find(const ScreenShot& shot, const std::string& kind, const std::string& path = "") {
    for (const ScreenItem& item : shot.items)
        if (item.kind == kind && (path.empty() || item.path == path)) return &item;
    return nullptr;
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Titles of screens and panels and the short messages the game flashes up, as against the many
// texts of lists, cards and result rows.
bool IsNotice(const ScreenItem& item) {
    if (item.kind != "text" || item.text.empty()) return false;
    const std::string name = NameOf(item.path);
    // At most three slashes means at most four names in the path. LevelCanvas/Collisions/Title
    // passes this test too; HudLines keeps it out because LevelLine has already put it in `told`.
    if (name == "Title" || name == "Text") return std::count(item.path.begin(), item.path.end(), '/') <= 3;
    return name == "Reason" || name == "Info" || name == "PressToPark" || name == "CollisionSignal" ||
           name == "ParkedText";
}

std::string LevelLine(const ScreenShot& shot, std::set<std::string>& told) {
    std::string line = shot.scene;
    auto tell = [&](const char* path) -> const ScreenItem* {
        const ScreenItem* item = Find(shot, "text", path);
        if (item) told.insert(item->path);
        return item;
    };
    if (const ScreenItem* level = tell(kLevel)) line += "   " + level->text;
    const ScreenItem* minutes = tell(kMinutes);
    const ScreenItem* seconds = tell(kSeconds);
    // The time needs both halves; with one of them off the screen it is left out.
    if (minutes && seconds) line += "   time " + minutes->text + ":" + seconds->text;
    const ScreenItem* title = tell(kCollisionsTitle);
    if (const ScreenItem* count = tell(kCollisions))
        line += "   " + (title ? title->text : "COLLISIONS") + " " + count->text;
    return line;
}

std::string SpotLine(const SpotState& spot) {
    if (!spot.inside) return "spot: the car is not inside";
    char accuracy[32];
    std::snprintf(accuracy, sizeof accuracy, "%.1f", spot.accuracy);
    return std::string("spot: all four corners of the car inside, accuracy ") + accuracy + " %";
}

}  // namespace

std::vector<std::string> HudLines(const ScreenShot& shot, const std::optional<SpotState>& spot) {
    std::set<std::string> told;
    std::vector<std::string> lines{LevelLine(shot, told)};
    if (const ScreenItem* car = Find(shot, "car")) lines.push_back("car " + car->said);
    if (spot) lines.push_back(SpotLine(*spot));
    size_t notices = 0;
    // The count rises only for an item that passed both tests before it, so the four places go to
    // the first four untold notices in the shot's order.
    for (const ScreenItem& item : shot.items)
        if (IsNotice(item) && !told.count(item.path) && notices++ < kMaxNotices) lines.push_back(item.text);
    for (std::string& line : lines) line = engine::EscapeControls(line);
    return lines;
}

std::vector<LiveButton> ButtonsOf(const ScreenShot& shot) {
    std::vector<LiveButton> buttons;
    int pressable = 0;
    for (const ScreenItem& item : shot.items) {
        if (item.kind != "button" && item.kind != "toggle") continue;
        const std::string label = item.kind == "toggle" ? item.text + " (" + item.said + ")" : item.text;
        // "#" only marks the button as pressable. Real numbers wait for the second loop, since
        // their width depends on how many there are.
        buttons.push_back(
            {item.pressable ? "#" : "", engine::EscapeControls(label), engine::EscapeControls(item.path)});
        if (item.pressable) ++pressable;
    }
    // Nine pressable buttons get 1 to 9, ten get 01 to 10. Equal lengths tell NumberEntry when a
    // number is complete.
    const int width = pressable <= 9 ? 1 : 2;
    int n = 0;
    for (LiveButton& b : buttons) {
        if (b.number.empty()) continue;
        // From the hundredth pressable button on, the number is taken away and the button is
        // listed like a locked one.
        if (++n > kMaxNumbered) {
            b.number.clear();
            continue;
        }
        b.number = std::to_string(n);
        if (width == 2 && n < 10) b.number.insert(0, "0");
    }
    return buttons;
}

// On 24 rows by 80 columns the height allows 2 * (24 - 2 - 5) = 34 and the width 80 - 36 - 3 = 41,
// so the map gets 34 and the panel starts at column 37. A map needs at least 15 rows and 55
// columns; tiny sizes make the sums negative and end in {0, 0} as well.
LiveLayout LayoutFor(int rows, int columns) {
    const int byHeight = 2 * (rows - kBottomRows - kMapExtraRows);
    const int byWidth = columns - kPanelColumns - 3;  // the frame and a space before the panel
    const int map = std::min(byHeight, byWidth) / 2 * 2;
    if (map < kMinMapColumns) return {0, 0};
    return {map, map + 3};
}

// With width 1 the digit comes straight back. With width 2, "0" is kept and gives nullopt, then
// "7" returns "07" and empties the entry for the next number.
std::optional<std::string> NumberEntry::Digit(char digit, int width) {
    typed_ += digit;
    if (static_cast<int>(typed_.size()) < width) return std::nullopt;
    std::string number = typed_;
    typed_.clear();
    return number;
}

}  // namespace runner
