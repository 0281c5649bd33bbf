// The runner's commands: one table of names, usage lines, help lines and handlers, which
// ExecuteLine, `help` and completion all read.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "app/runner/LiveView.hpp"
#include "app/runner/ScriptRunner.hpp"
#include "app/runner/ShowMap.hpp"
#include "app/runner/ShowText.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/ui/ColorPicker.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Widgets.hpp"

using namespace engine;

namespace runner {

// ExecuteLine checks least and most before it calls run, so a handler may index w[1] up to
// w[least] without a test of its own. w[0] is the command's name and is not counted.
struct ScriptRunner::Command {
    CommandInfo info;
    size_t least, most;  ///< how many words it takes after its name
    int (ScriptRunner::*run)(const Words& words);
};

namespace {
// As `most` it lifts the upper limit, because no word count can exceed it.
constexpr size_t kAny = std::numeric_limits<size_t>::max();
}  // namespace

// Built once, on the first call. The usage strings are more than help text: completion splits them
// at " | " into forms and takes words in capitals as values, so \"touch down [PATH] | touch up\"
// offers down and up first, then paths after down. Rewording a usage line changes what completion
// offers.
const std::vector<ScriptRunner::Command>& ScriptRunner::Table() {
    static const std::vector<Command> table = {
        {{"frames", "frames N", "lets N frames of 1/60 s pass"}, 1, 1, &ScriptRunner::Frames},
        {{"seconds", "seconds S", "lets S seconds of game time pass"}, 1, 1, &ScriptRunner::Seconds},
        {{"click", "click PATH", "presses the button or toggle at PATH"}, 1, 1, &ScriptRunner::Click},
        {{"key", "key down|up KEY", "holds or releases a key (UpArrow, W, Space, ...)"}, 2, 2, &ScriptRunner::Key},
        {{"hold", "hold KEY SECONDS", "holds a key for SECONDS of game time and goes on at once"},
         2,
         2,
         &ScriptRunner::Hold},
        {{"touch", "touch down [PATH] | touch up", "puts a finger on the screen (or on PATH), or lifts it"},
         1,
         2,
         &ScriptRunner::Touch},
        {{"drag", "drag X", "moves the finger to the fraction X of the screen's width"}, 1, 1, &ScriptRunner::Drag},
        {{"slide", "slide PATH V", "moves the slider or scrollbar at PATH to V"}, 2, 2, &ScriptRunner::Slide},
        {{"type", "type PATH TEXT", "types TEXT into the input field at PATH"}, 2, kAny, &ScriptRunner::Type},
        {{"choose", "choose PATH OPTION", "picks OPTION of the dropdown at PATH"}, 2, kAny, &ScriptRunner::Choose},
        {{"pick", "pick PATH R G B [A]", "picks a colour on the colour picker at PATH, channels 0 to 1"},
         4,
         5,
         &ScriptRunner::Pick},
        {{"show", "show | show map [METRES]", "prints what is on the screen, or the map around the car"},
         0,
         2,
         &ScriptRunner::ShowCommand},
        {{"expect", "expect PATH TEXT", "fails when the text at PATH differs"}, 2, kAny, &ScriptRunner::Expect},
        {{"hidden", "hidden PATH", "fails when something at PATH is on the screen"}, 1, 1, &ScriptRunner::Hidden},
        {{"until", "until PATH TEXT [SECONDS]", "lets frames pass until the text at PATH reads TEXT"},
         2,
         3,
         &ScriptRunner::Until},
        {{"live", "live", "plays full-screen on the terminal, driven with the keys (q goes back)"},
         0,
         0,
         &ScriptRunner::Live},
        {{"help", "help [COMMAND]", "lists the commands, or tells how to use one"}, 0, 1, &ScriptRunner::Help},
        {{"quit", "quit", "ends the session"}, 0, 0, &ScriptRunner::Quit},
    };
    return table;
}

std::vector<CommandInfo> Commands() {
    std::vector<CommandInfo> infos;
    for (const auto& c : ScriptRunner::Table()) infos.push_back(c.info);
    return infos;
}

// Keeps `where` for the messages of Bad and Failed, then looks the first word up by its exact
// name. A line without words succeeds and does nothing.
int ScriptRunner::ExecuteLine(const std::string& line, const std::string& where) {
    where_ = where;
    Words w;
    if (!Tokenize(line, w)) return Bad("a quote is not closed");
    if (w.empty()) return kOk;
    const auto& table = Table();
    const auto c = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.info.name == w[0]; });
    if (c == table.end()) return Bad("unknown command " + Quote(w[0]));
    // w holds at least the name here, so the subtraction cannot wrap. \"key down\" has one word
    // after the name where two are needed, and gets the usage line.
    if (w.size() - 1 < c->least || w.size() - 1 > c->most) return Bad("usage: " + std::string(c->info.usage));
    // What was answered before goes out before the log lines the command brings.
    out_.flush();
    const int rc = (this->*c->run)(w);
    out_.flush();
    return rc;
}

namespace {

// A day of play at most per command: anything longer is a typing slip, not a wait.
constexpr int kMaxSeconds = 24 * 60 * 60;
// 86400 s at 60 frames each is 5184000 frames, well within an int.
constexpr int kMaxFrames = kMaxSeconds * 60;

// stoi stops at the first character that is no digit, so `used` has to reach the end: \"12x\" uses
// 2 of 3 characters and is refused. Text without a number, or one too large for an int, throws and
// returns false. v may have been written even when the result is false.
bool ParseInt(const std::string& s, int& v) {
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        return used == s.size() && v >= 0;
    } catch (...) {
        return false;
    }
}

// stof also accepts \"inf\" and \"nan\"; isfinite keeps them out of the range checks and
// conversions that follow.
bool ParseNumber(const std::string& s, float& v) {
    try {
        size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// Also serves where any number from 0 up is wanted, such as drag's fraction and the map's width.
bool ParseSeconds(const std::string& s, float& v) { return ParseNumber(s, v) && v >= 0.f; }

// A colour channel from 0 to 1.
bool ParseChannel(const std::string& s, float& v) { return ParseSeconds(s, v) && v <= 1.f; }

// Frames that S seconds take (at least one).
int FramesOf(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / ScriptRunner::kFrame))); }

// The words from `first` on, joined by single spaces (the text of expect and type).
std::string WordsFrom(const std::vector<std::string>& w, size_t first) {
    // The caller must know that w[first] exists; type, choose and expect pass 2 and have a minimum
    // of two words in the table.
    std::string text = w[first];
    for (size_t i = first + 1; i < w.size(); ++i) text += " " + w[i];
    return text;
}

// A word the person typed, safe to print back.
std::string Echo(const std::string& word) { return EscapeControls(word); }

// Whether the object, or something below it, shows a widget (text, picture, control, field).
bool ShowsSomething(const GameObject* go) {
    // An inactive object ends the search without a look at its children.
    if (!go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && IsVisible(b)) return true;
    for (const Transform* child : go->transform()->children())
        if (ShowsSomething(child->gameObject())) return true;
    return false;
}

}  // namespace

// Returns the exit code so that a handler can report and leave in one statement. This code is for
// a command that cannot be carried out as written: a wrong word, a missing object, the wrong kind
// of widget.
int ScriptRunner::Bad(const std::string& why) {
    err_ << where_ << ": " << why << "\n";
    err_.flush();
    return kBadScript;
}

// Prints like Bad but returns kFailed, for a well-formed command whose check did not hold or whose
// widget did not respond.
int ScriptRunner::Failed(const std::string& why) {
    Bad(why);
    return kFailed;
}

int ScriptRunner::Frames(const Words& w) {
    int n;
    if (!ParseInt(w[1], n)) return Bad("frames wants a whole number, got " + Quote(w[1]));
    if (n > kMaxFrames)
        return Bad("frames wants at most " + std::to_string(kMaxFrames) + " (a day), got " + Quote(w[1]));
    StepFrames(n);
    return kOk;
}

int ScriptRunner::Seconds(const Words& w) {
    float s;
    if (!ParseSeconds(w[1], s)) return Bad("seconds wants a number of seconds, got " + Quote(w[1]));
    // Checked before the conversion to frames, which would not fit an int.
    if (s > kMaxSeconds)
        return Bad("seconds wants at most " + std::to_string(kMaxSeconds) + " (a day), got " + Quote(w[1]));
    // At 1/60 s a frame, 0.5 s steps 30 frames, and 0 s still steps one.
    StepFrames(FramesOf(s));
    return kOk;
}

int ScriptRunner::Click(const Words& w) {
    GameObject* go = GameObject::Find(w[1]);
    if (!go) return Bad("no active object at " + Quote(w[1]));
    // An object with both components is pressed as a button.
    auto* b = go->GetComponent<Button>();
    auto* tg = go->GetComponent<Toggle>();
    if (!b && !tg) return Bad(Quote(w[1]) + " is not a button or a toggle");
    if (!(b ? b->Press() : tg->Press())) return Failed(Quote(w[1]) + " does not respond to a click");
    out_ << "> click " << Echo(w[1]) << "\n";
    return kOk;
}

int ScriptRunner::Key(const Words& w) {
    if (w[1] != "down" && w[1] != "up") return Bad("key wants down or up, got " + Quote(w[1]));
    // The key is changed first, so an unknown name returns before ForgetHold touches the list of
    // holds. Without a key callback any name is accepted.
    if (input_.key && !input_.key(w[2], w[1] == "down")) return Bad("no key is called " + Quote(w[2]));
    ForgetHold(w[2]);
    return kOk;
}

int ScriptRunner::Hold(const Words& w) {
    float s;
    if (!ParseSeconds(w[2], s)) return Bad("hold wants a number of seconds, got " + Quote(w[2]));
    if (s > kMaxSeconds)
        return Bad("hold wants at most " + std::to_string(kMaxSeconds) + " (a day), got " + Quote(w[2]));
    if (input_.key && !input_.key(w[1], true)) return Bad("no key is called " + Quote(w[1]));
    ForgetHold(w[1]);
    // The end is stored as an absolute frame number: a hold of 0.5 s begun at frame 100 ends at
    // frame 130. No frame passes in this command; those that follow let the time run.
    holds_.push_back({w[1], Time::frameCount + FramesOf(s)});
    return kOk;
}

int ScriptRunner::Touch(const Words& w) {
    const bool down = w[1] == "down";
    // Only down takes a path, so any other first word with a third word after it gets the usage
    // line.
    if (!down && w.size() == 3) return Bad("usage: touch down [PATH] | touch up");
    if (!down && w[1] != "up") return Bad("touch wants down or up, got " + Quote(w[1]));
    if (down && w.size() == 3) {
        GameObject* go = GameObject::Find(w[2]);
        if (!go) return Bad("no active object at " + Quote(w[2]));
        // A button is held; any other area takes the press through its pointer handlers.
        if (auto* b = go->GetComponent<Button>()) {
            // A refused press returns before held_ and fingerDown_ are set, so the state of the
            // finger stays as it was.
            if (!b->PointerDown()) return Failed(Quote(w[2]) + " does not respond to a touch");
            held_ = b;
        } else if (!EventSystem::PressTarget(go)) {
            return Bad(Quote(w[2]) + " is not a button or an area that takes a touch");
        } else {
            EventSystem::PointerDown(go, finger_);
        }
    } else if (!down) {
        // A held button is released by itself because it was pressed without the event system. The
        // event system is then told of the lift in every case, as the press may have gone to an
        // area instead.
        if (held_) held_->PointerUp();
        held_ = nullptr;
        EventSystem::PointerUp();
    }
    // Reached only when the touch was accepted. The game's own touch input hears of it last, after
    // the widgets, and also when no path was given.
    fingerDown_ = down;
    if (input_.touch) input_.touch(down, finger_);
    return kOk;
}

int ScriptRunner::Drag(const Words& w) {
    float x;
    if (!ParseSeconds(w[1], x) || x > 1.f)
        return Bad("drag wants a fraction of the screen's width from 0 to 1, got " + Quote(w[1]));
    if (!fingerDown_) return Bad("drag needs a finger down (touch down first)");
    // Only x moves; y keeps its value. On a screen 1000 wide, 0.25 puts the finger at 480 less
    // than 730, that is at 250.
    finger_.x = x * static_cast<float>(Screen::width);
    // The move goes to the event system and to the game's touch input, as the press did.
    EventSystem::PointerMove(finger_);
    if (input_.move) input_.move(finger_);
    return kOk;
}

int ScriptRunner::Slide(const Words& w) {
    GameObject* go = GameObject::Find(w[1]);
    if (!go) return Bad("no active object at " + Quote(w[1]));
    auto* slider = go->GetComponent<Slider>();
    auto* bar = go->GetComponent<Scrollbar>();
    if (!slider && !bar) return Bad(Quote(w[1]) + " is not a slider or a scrollbar");
    float v;
    if (!ParseNumber(w[2], v)) return Bad("slide wants a number, got " + Quote(w[2]));
    // A slider must be both interactable and reachable; a scrollbar is tested for reach alone.
    // Where an object has both components, the slider is the one used.
    const bool reachable = slider ? slider->interactable && IsReachable(slider) : IsReachable(bar);
    if (!reachable) return Failed(Quote(w[1]) + " does not respond to a slide");
    if (slider) slider->SetValue(v);
    else bar->SetValue(v);
    // Prints the value read back from the control, which is what it holds now and not necessarily
    // the number typed.
    out_ << "> slide " << Echo(w[1]) << " " << (slider ? slider->value() : bar->value()) << "\n";
    return kOk;
}

int ScriptRunner::ShowCommand(const Words& w) {
    if (w.size() == 1) {
        Show();
        return kOk;
    }
    if (w[1] != "map") return Bad("usage: show | show map [METRES]");
    // Stays in force when no width is typed; the range check applies to a typed width only.
    float width = kMapWidth;
    if (w.size() == 3 && (!ParseSeconds(w[2], width) || width < 4.f || width > 2000.f))
        return Bad("show map wants a width of 4 to 2000 metres, got " + Quote(w[2]));
    PrintMap(out_, width);
    return kOk;
}

int ScriptRunner::Expect(const Words& w) {
    // The words are joined again, so Level 3 needs no quotes here. The comparison below is exact,
    // including case.
    const std::string want = WordsFrom(w, 2);
    GameObject* go = GameObject::Find(w[1]);
    if (!go) return Bad("no active object at " + Quote(w[1]));
    const std::optional<std::string> got = TextOf(go);
    // An object without text is a mistake in the script (Bad), while a different text is a failed
    // check (Failed).
    if (!got) return Bad(Quote(w[1]) + " has no text");
    if (*got != want) return Failed("expect " + Echo(w[1]) + ": wanted " + Quote(want) + ", got " + Quote(*got));
    out_ << "> expect " << Echo(w[1]) << " " << Quote(want) << " ok\n";
    return kOk;
}

int ScriptRunner::Until(const Words& w) {
    float limit = 30.f;
    // TEXT is a single word here, unlike in expect, because a third word is the limit: unquoted,
    // Level 3 would wait up to 3 s for the text Level.
    if (w.size() == 4 && !ParseSeconds(w[3], limit)) return Bad("until wants a number of seconds, got " + Quote(w[3]));
    if (limit > kMaxSeconds)
        return Bad("until wants at most " + std::to_string(kMaxSeconds) + " (a day), got " + Quote(w[3]));
    const std::string& path = w[1];
    const std::string& want = w[2];
    using Clock = std::chrono::steady_clock;
    // The limit runs on the steady clock, in real time and not in frames. When frames are stepped
    // faster than real time, more game time than this can pass before it gives up.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(limit));
    // Looks the path up afresh on each call, since stepping frames can create, replace or remove
    // the object. A missing object reads as \"no text\" instead of ending the command, so a script
    // can wait for something that is yet to appear.
    auto current = [&]() -> std::string {
        GameObject* go = GameObject::Find(path);
        const std::optional<std::string> text = go ? TextOf(go) : std::nullopt;
        return text ? Quote(*text) : std::string("no text");
    };
    // The text is tested before the first step, so a match that already holds lets no frame pass.
    // With a limit of 0 there is one test and no step.
    while (current() != Quote(want)) {
        if (Clock::now() >= deadline) {
            err_ << where_ << ": until " << Echo(path) << ": wanted " << Quote(want) << ", got " << current()
                 << " after " << limit << " s\n";
            return kFailed;
        }
        StepFrames(1);
    }
    out_ << "> until " << Echo(path) << " " << Quote(want) << " ok\n";
    return kOk;
}

int ScriptRunner::Hidden(const Words& w) {
    // A path with no active object passes as hidden. Otherwise the whole subtree is searched, so
    // one visible label inside a panel is enough to fail.
    if (GameObject* go = GameObject::Find(w[1]); go && ShowsSomething(go))
        return Failed("hidden " + Echo(w[1]) + ": it is on the screen");
    out_ << "> hidden " << Echo(w[1]) << " ok\n";
    return kOk;
}

int ScriptRunner::Type(const Words& w) {
    const std::string text = WordsFrom(w, 2);
    GameObject* go = GameObject::Find(w[1]);
    if (!go) return Bad("no active object at " + Quote(w[1]));
    auto* field = go->GetComponent<InputField>();
    if (!field) return Bad(Quote(w[1]) + " is not an input field");
    if (!field->interactable || !IsReachable(field)) return Failed(Quote(w[1]) + " does not take typing");
    field->Type(text);
    // Shows what the field holds after the typing, read back from the field itself.
    out_ << "> type " << Echo(w[1]) << " " << Quote(field->text()) << "\n";
    return kOk;
}

int ScriptRunner::Choose(const Words& w) {
    const std::string option = WordsFrom(w, 2);
    GameObject* go = GameObject::Find(w[1]);
    if (!go) return Bad("no active object at " + Quote(w[1]));
    auto* list = go->GetComponent<Dropdown>();
    if (!list) return Bad(Quote(w[1]) + " is not a dropdown");
    // Matches the option's whole text; when two options read the same, the first is taken.
    auto at = std::find_if(list->options.begin(), list->options.end(),
                           [&](const Dropdown::OptionData& o) { return o.text == option; });
    if (at == list->options.end() || !IsReachable(list))
        return Failed(Quote(w[1]) + " offers no option " + Quote(option));
    // The distance from the start is the option's index, counted from 0: the third option gives 2.
    list->SetValue(static_cast<int>(at - list->options.begin()));
    out_ << "> choose " << Echo(w[1]) << " " << Quote(option) << "\n";
    return kOk;
}

int ScriptRunner::Pick(const Words& w) {
    // Alpha starts at 1, so pick with only R G B gives an opaque colour. The table allows at most
    // five words after the name, which keeps w[2] to w[5] within ch[0] to ch[3].
    float ch[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 2; i < w.size(); ++i)
        if (!ParseChannel(w[i], ch[i - 2])) return Bad("pick wants colour channels from 0 to 1, got " + Quote(w[i]));
    GameObject* go = GameObject::Find(w[1]);
    if (!go) return Bad("no active object at " + Quote(w[1]));
    auto* picker = go->GetComponent<ColorPickerBase>();
    if (!picker) return Bad(Quote(w[1]) + " is not a colour picker");
    if (!picker->Pick({ch[0], ch[1], ch[2], ch[3]})) return Failed(Quote(w[1]) + " does not take a pick");
    // The colour printed is the picker's own result after the pick, not the channels typed.
    out_ << "> pick " << Echo(w[1]) << " " << Hex(picker->result()) << "\n";
    return kOk;
}

int ScriptRunner::Help(const Words& w) {
    const auto& table = Table();
    if (w.size() == 2) {
        const auto c = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.info.name == w[1]; });
        if (c == table.end()) return Bad("unknown command " + Quote(w[1]));
        out_ << "usage: " << c->info.usage << "\n  " << c->info.help << "\n";
        return kOk;
    }
    // The first pass finds the longest usage line, the second pads each one to two columns beyond
    // it. With a longest line of 20, a usage of 8 characters gets 14 spaces.
    size_t width = 0;
    for (const Command& c : table) width = std::max(width, c.info.usage.size());
    for (const Command& c : table)
        out_ << "  " << c.info.usage << std::string(width + 2 - c.info.usage.size(), ' ') << c.info.help << "\n";
    out_ << "A word with spaces goes in double quotes; a # after a command starts a comment.\n";
    return kOk;
}

int ScriptRunner::Live(const Words&) {
    // RunLive fills this in when it cannot play; the reason is then reported as a bad command.
    std::string why;
    return RunLive(engine_, why) == kOk ? kOk : Bad(why);
}

int ScriptRunner::Quit(const Words&) {
    // Only sets the flag, so ExecuteLine still flushes the output and returns kOk for this line.
    quit_ = true;
    return kOk;
}

}  // namespace runner
