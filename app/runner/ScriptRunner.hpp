#pragma once
// Drives the game headless on the fixed clock from a script a person can read:
//   frames N | seconds S | click PATH | key down|up NAME | touch down [PATH] | touch up | drag X |
//   slide PATH V | type PATH TEXT | choose PATH OPTION | pick PATH R G B [A] | show |
//   show map [METRES] | expect PATH TEXT | hidden PATH | until PATH TEXT [SECONDS] | quit
// A touch on a PATH holds that button (a pedal, an arrow) until the finger lifts, or presses the
// area there (the garage's turntable, a list, the steering wheel); `drag X` moves the finger to
// the fraction X of the screen's width while it is down.
// Blank lines and lines starting with '#' are skipped; a token with spaces goes in double quotes.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/ui/Widgets.hpp"

namespace engine {
class Engine;
}

namespace runner {

/// What a run ends with: 0 done, 1 an expectation or a click failed, 2 a bad script line.
enum ExitCode { kOk = 0, kFailed = 1, kBadScript = 2 };

/// Key and touch input as the script gives it; the program wires it to the engine's input.
struct InputSink {
    /// False when the key name is unknown.
    std::function<bool(const std::string& key, bool down)> key;
    /// A finger comes down at, or lifts from, `position` (screen pixels).
    std::function<void(bool down, engine::Vector2 position)> touch;
    /// The finger moves to `position`.
    std::function<void(engine::Vector2 position)> move;
};

class ScriptRunner {
public:
    ScriptRunner(engine::Engine& engine, std::ostream& out, InputSink input, bool paceToWallClock = false);
    /// Runs every line of `in`; `file` names it in messages. With stopOnError the first bad line or
    /// failed expectation ends the run with its code; without, it is reported and the run goes on.
    int Run(std::istream& in, const std::string& file, bool stopOnError = true);
    /// A person's session on a file descriptor (standard input): frames go on at 60 a second
    /// while it waits for a line, so that time and any connection stay alive. Bad lines are
    /// reported and the session goes on; it ends with `quit` or the end of the input.
    int RunTyped(int fd, const std::string& name);
    /// Prints the active scene, then every visible text, button and input field by its object path,
    /// the fills, toggles, sliders and colour pickers, the layers part way through a fade, the 3D
    /// texts (licence plates), the player's car with its look, the look of the garage's car, what
    /// the props and the scene clock say of themselves, and what plays.
    void Show();

    static constexpr float kFrame = 1.f / 60.f;

private:
    int Execute(const std::vector<std::string>& words, const std::string& where);
    /// One line of input; sets `quit` on a quit line.
    int Line(const std::string& line, const std::string& where, bool& quit);
    /// Steps until the text at `path` reads `want`; kFailed past `limit` seconds of wall time.
    int Until(const std::string& path, const std::string& want, float limit, const std::string& where);
    int Touch(const std::vector<std::string>& words, const std::string& where);
    int Drag(const std::vector<std::string>& words, const std::string& where);
    int Slide(const std::vector<std::string>& words, const std::string& where);
    void StepFrames(int n);
    engine::Engine& engine_;
    std::ostream& out_;
    InputSink input_;
    bool pace_;
    engine::Ref<engine::Button> held_;
    bool fingerDown_ = false;
    engine::Vector2 finger_;  ///< where the finger is (it starts in the middle of the screen)
};

/// Splits a line into words; double quotes group, a backslash escapes a quote. False on an open quote.
bool Tokenize(const std::string& line, std::vector<std::string>& words);

}  // namespace runner
