#pragma once
// Drives the game from lines a person can read, one command a line (`help` lists them; the table
// of commands in Commands.cpp is what help, completion and every command line read).
// A touch on a PATH holds that button (a pedal, an arrow) until the finger lifts, or presses the
// area there (the garage's turntable, a list, the steering wheel); `drag X` moves the finger to
// the fraction X of the screen's width while it is down.
// Blank lines are skipped and an unquoted word starting with '#' begins a comment to the end of
// the line; a token with spaces goes in double quotes.
// Answers (show, show map, the confirmation of each command) go to `out`; faults to `err`.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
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

/// A command as `help` shows it.
struct CommandInfo {
    std::string_view name;
    std::string_view usage;  ///< its words, as `help COMMAND` prints them: "key down|up KEY"
    std::string_view help;   ///< what it does, in one line
};

/// Every command a script or a person can give, in the order `help` lists them.
std::vector<CommandInfo> Commands();

class ScriptRunner {
public:
    ScriptRunner(engine::Engine& engine, std::ostream& out, std::ostream& err, InputSink input,
                 bool paceToWallClock = false);
    /// Runs every line of `in`; `file` names it in messages. With stopOnError the first bad line or
    /// failed expectation ends the run with its code; without, it is reported and the run goes on.
    int Run(std::istream& in, const std::string& file, bool stopOnError = true);
    /// A person's session on a file descriptor (standard input): frames go on at 60 a second
    /// while it waits for a line, so that time and any connection stay alive. On a terminal the
    /// line is edited with history (the data folder's "history") and completion; from a pipe or a
    /// file it is read as it comes. Bad lines are reported and the session goes on; it ends with
    /// `quit` or the end of the input.
    int RunTyped(int fd, const std::string& name);
    /// Runs one line (a blank or comment line does nothing); `where` names it in messages.
    int ExecuteLine(const std::string& line, const std::string& where);
    /// True once a `quit` line ran (Run and RunTyped start afresh).
    bool quitting() const { return quit_; }
    /// Steps one frame of 1/60 s, then lets go of the keys whose `hold` is over. Whatever steps
    /// the game for the runner's commands steps it through here.
    void StepFrame();
    /// Prints the active scene, then every visible text, button and input field by its object path,
    /// the fills, toggles, sliders and colour pickers, the layers part way through a fade, the 3D
    /// texts (licence plates), the player's car with its look, the look of the garage's car, what
    /// the props and the scene clock say of themselves, and what plays.
    void Show();

    static constexpr float kFrame = 1.f / 60.f;

private:
    using Words = std::vector<std::string>;
    struct Command;
    /// The commands with their handlers, in the order help lists them.
    static const std::vector<Command>& Table();
    friend std::vector<CommandInfo> Commands();

    int Frames(const Words& w);
    int Seconds(const Words& w);
    int Click(const Words& w);
    int Key(const Words& w);
    int Hold(const Words& w);
    int Touch(const Words& w);
    int Drag(const Words& w);
    int Slide(const Words& w);
    int ShowCommand(const Words& w);
    int Expect(const Words& w);
    int Until(const Words& w);
    int Hidden(const Words& w);
    int Type(const Words& w);
    int Choose(const Words& w);
    int Pick(const Words& w);
    int Live(const Words& w);
    int Help(const Words& w);
    int Quit(const Words& w);

    /// Reports a bad line; kBadScript.
    int Bad(const std::string& why);
    /// Reports a command the game did not take; kFailed.
    int Failed(const std::string& why);
    /// Steps frames at 60 a second on the wall clock while `open`, calling `stepped` after each and
    /// `readable` whenever `fd` has input; a command that took long does not make the frames race
    /// afterwards.
    void PaceFrames(int fd, const std::function<void()>& readable, const std::function<void()>& stepped,
                    const bool& open);
    int RunPlain(int fd, const std::string& name);
    int RunEdited(int fd, const std::string& name);
    void StepFrames(int n);
    /// Lets go of `key` if a hold has it.
    void ForgetHold(const std::string& key);

    struct TimedKey {
        std::string key;
        int releaseFrame;  ///< the engine's frame count at which it goes up
    };
    engine::Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    InputSink input_;
    bool pace_;
    bool quit_ = false;
    std::string where_;  ///< the line being run, for its messages
    std::vector<TimedKey> holds_;
    engine::Ref<engine::Button> held_;
    bool fingerDown_ = false;
    engine::Vector2 finger_;  ///< where the finger is (it starts in the middle of the screen)
};

/// The object paths a person can name on the screen now (buttons, toggles, texts, fields, lists,
/// sliders, pickers, 3D texts), in the order `show` lists them, each once.
std::vector<std::string> OnScreenPaths();

/// Splits a line into words; double quotes group, a backslash escapes a quote, and an unquoted
/// word starting with '#' ends the line. False on an open quote.
bool Tokenize(const std::string& line, std::vector<std::string>& words);

/// A text in double quotes, on one line and safe to print: a line break shows as \n, as a script
/// writes it, and any other control character as \xhh.
std::string Quote(std::string_view text);

}  // namespace runner
