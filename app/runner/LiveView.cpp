/*
 * Runs the game on a curses terminal: a loop reads keys, steps frames at about 60 a second and
 * redraws about ten times a second until a key or a command ends it. The mode decides whether a
 * key drives, edits a command line or scrolls a long answer. Driving keys pass through HeldKeys to
 * the engine's input; button numbers and typed commands become script lines for the runner, whose
 * answers come back through a string stream. Typed digits refer to the button list kept from the
 * last drawing.
 */
#include "app/runner/LiveView.hpp"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "app/runner/GameInput.hpp"
#include "app/runner/HeldKeys.hpp"
#include "app/runner/LiveHud.hpp"
#include "app/runner/ScriptRunner.hpp"
#include "app/runner/ShowMap.hpp"
#include "app/runner/ShowText.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr auto kDrawPeriod = std::chrono::milliseconds(100);
// Half a metre a column shows a car as a block of characters and a spot a few car lengths away.
constexpr float kMetresPerColumn = 0.5f, kZoom = 1.5f;
// Limits in metres for the width of the whole map, not of one column; DrawMap applies them.
constexpr float kMinMapWidth = 4.f, kMaxMapWidth = 2000.f;
constexpr int kEscape = 27, kControlC = 3;
// Keys on the same axis let each other go in HeldKeys::Press; axis 0 in the table below lets
// nothing go.
constexpr HeldKeys::Axis kPedals = 1, kSteering = 2;

struct DriveKey {
    const char* name;
    HeldKeys::Axis axis;
};

struct KeyOfTerminal {
    int ch;  ///< what ncurses reads; a letter in capitals stands for both cases
    DriveKey key;
};

// Neutral and the handbrake let go of the pedals, so that a tap of the gas lasts only until them:
// a finer move than the shortest hold.
constexpr KeyOfTerminal kDriveKeys[] = {
    {KEY_UP, {"UpArrow", kPedals}},
    {KEY_DOWN, {"DownArrow", kPedals}},
    {KEY_LEFT, {"LeftArrow", kSteering}},
    {KEY_RIGHT, {"RightArrow", kSteering}},
    {'W', {"W", kPedals}},
    {'S', {"S", kPedals}},
    {'A', {"A", kSteering}},
    {'D', {"D", kSteering}},
    {'N', {"N", kPedals}},
    {' ', {"Space", kPedals}},
    {'O', {"O", 0}},
    {KEY_BACKSPACE, {"Backspace", 0}},
    {127, {"Backspace", 0}},
    {8, {"Backspace", 0}},
};

std::optional<DriveKey> DriveKeyOf(int ch) {
    // Only ASCII small letters are raised to capitals. The KEY_ codes of ncurses lie above 255 and
    // pass unchanged.
    if (ch >= 'a' && ch <= 'z') ch += 'A' - 'a';
    for (const KeyOfTerminal& k : kDriveKeys)
        if (k.ch == ch) return k.key;
    return std::nullopt;
}

// A word as a script line writes it: in double quotes when it holds a space or a quote.
std::string ScriptWord(const std::string& word) {
    // An empty word is quoted too, or it would vanish from the line. The word a "b" becomes "a
    // \"b\"", with a backslash before each inner quote or backslash.
    if (!word.empty() && word.find_first_of(" \t\"\\") == std::string::npos) return word;
    std::string quoted = "\"";
    for (char c : word) quoted += c == '"' || c == '\\' ? std::string{'\\', c} : std::string(1, c);
    return quoted + "\"";
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Writes `text` at a row and column, cut at `width` characters.
void Put(int row, int column, const std::string& text, int width, attr_t look = A_NORMAL) {
    // Rows off the screen are dropped here, so callers may count on past the bottom without
    // checking.
    if (row < 0 || row >= LINES || column >= COLS || width <= 0) return;
    attron(look);
    mvaddnstr(row, column, text.c_str(), std::min(width, COLS - column));
    attroff(look);
}

// True while a view runs; a line executed inside the view that reached RunLive again would be
// refused by it.
bool viewOpen = false;

class LiveView {
public:
    // The runner gets the same stream for its answers and its faults, so Command finds both in one
    // text. Its own GameInput and `input_` feed the same engine input.
    explicit LiveView(engine::Engine& engine)
        : runner_(engine, answers_, answers_, GameInput(), true), input_(GameInput()) {
        previousLog_ = engine::Debug::SetSink([this](const engine::LogEntry& e) { Log(e); });
    }
    ~LiveView() {
        // Keys still down are let go in the game, which would otherwise see them held after the
        // view has closed. The log sink captured `this`, so the former one must be back before the
        // members go.
        Release(keys_.ReleaseAll());
        engine::Debug::SetSink(std::move(previousLog_));
    }
    LiveView(const LiveView&) = delete;
    LiveView& operator=(const LiveView&) = delete;

    void Run();

private:
    enum class Mode { Drive, Command, Answer };

    // Seconds since the view opened, the clock that HeldKeys gets for both Press and Expire.
    double Since(Clock::time_point t) const { return std::chrono::duration<double>(t - start_).count(); }
    void Log(const engine::LogEntry& e);
    void WaitForKeys(Clock::time_point until);
    void OnKey(int ch, double now);
    void OnDriveKey(int ch, double now);
    void OnCommandKey(int ch);
    void OnAnswerKey(int ch);
    void OnDigit(char digit);
    void Command(const std::string& line);
    void Release(const std::vector<std::string>& keys);
    void Draw();
    void DrawAnswer();
    int DrawMap(const LiveLayout& layout);
    void DrawPanel(int top, int left, int width, int height);
    void DrawBottom();

    // Declared before runner_, which is built with references to it; members are built in this
    // order and destroyed in reverse.
    std::ostringstream answers_;  ///< what the commands answer, and their faults
    ScriptRunner runner_;
    InputSink input_;
    engine::LogSink previousLog_;
    HeldKeys keys_;
    NumberEntry entry_;
    std::vector<LiveButton> buttons_;  ///< as last drawn, which the digits refer to
    int numberWidth_ = 1;
    Mode mode_ = Mode::Drive;
    std::string command_;
    std::vector<std::string> answer_;  ///< a long answer, shown in place of the view
    size_t answerTop_ = 0;
    std::string message_;  ///< the last short answer or log line
    float metresPerColumn_ = kMetresPerColumn;
    bool leave_ = false;
    Clock::time_point start_ = Clock::now();
};

void LiveView::Log(const engine::LogEntry& e) {
    const char* prefix = e.type == engine::LogType::Error     ? "[error] "
                         : e.type == engine::LogType::Warning ? "[warning] "
                                                              : "";
    // A log kept in a file goes on there; on the terminal it would tear the view.
    if (!::isatty(2)) std::fprintf(stderr, "%s%s\n", prefix, e.message.c_str());
    else message_ = std::string("log: ") + prefix + e.message;
}

void LiveView::Run() {
    auto nextFrame = Clock::now(), nextDraw = nextFrame;
    while (!leave_) {
        // Both times start at the present, so the first pass steps a frame and draws without
        // waiting.
        WaitForKeys(std::min(nextFrame, nextDraw));
        const auto now = Clock::now();
        // Reads until ERR, which getch gives when no key is waiting. Keys come before Expire, so a
        // repeat that has just arrived extends its hold before the hold is checked.
        for (int ch; !leave_ && (ch = getch()) != ERR;) OnKey(ch, Since(now));
        if (now >= nextFrame) {
            // Run-out keys come up before the step, so that this frame already sees them released.
            Release(keys_.Expire(Since(now)));
            runner_.StepFrame();
            // Adding the period to the due time, not to `now`, keeps the average rate when a
            // wake-up is late. If a frame was due at 100 ms and it is now 150, 117 is still past,
            // so the next is due at 150 and the backlog is dropped.
            nextFrame += kFramePeriod;
            if (nextFrame < now) nextFrame = now;  // a slow frame or a long command does not make the clock race
        }
        if (now >= nextDraw && !leave_) {
            Draw();
            nextDraw = now + kDrawPeriod;
        }
    }
}

void LiveView::WaitForKeys(Clock::time_point until) {
    // A time already past gives a negative wait, which poll would take as no limit, so it is
    // raised to 0. The result of poll is not needed: Run tries getch and checks the clock after
    // each return, early or not.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd p{0, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::max<long long>(wait, 0)));
}

void LiveView::OnKey(int ch, double now) {
    // Draw finds the new size by itself. Passed on, this code would give up a half-typed number or
    // close an answer.
    if (ch == KEY_RESIZE) return;
    switch (mode_) {
        case Mode::Drive:
            OnDriveKey(ch, now);
            break;
        case Mode::Command:
            OnCommandKey(ch);
            break;
        case Mode::Answer:
            OnAnswerKey(ch);
            break;
    }
}

void LiveView::OnDriveKey(int ch, double now) {
    if (ch >= '0' && ch <= '9') return OnDigit(static_cast<char>(ch));
    // The key that gives up a number still does its own work below, except Esc, which would
    // otherwise open the command line.
    if (!entry_.pending().empty()) {
        entry_.Clear();  // any other key gives up the number
        if (ch == kEscape) return;
    }
    if (const std::optional<DriveKey> key = DriveKeyOf(ch)) {
        std::vector<std::string> released;
        // False for a terminal repeat, so the game gets one key-down per hold. Keys let go on the
        // same axis are sent up first, so that gas and brake are not down together.
        const bool fresh = keys_.Press(key->name, key->axis, now, released);
        Release(released);
        if (fresh && input_.key) input_.key(key->name, true);
    } else if (ch == ':' || ch == kEscape) {
        // From here key bytes go to the command line and no longer extend a hold, so the car's
        // keys are let go at once.
        Release(keys_.ReleaseAll());
        mode_ = Mode::Command;
        command_.clear();
    } else if (ch == '+' || ch == '=') {
        // Fewer metres per column is a closer view: 0.5 becomes about 0.33. DrawMap puts the value
        // back in range.
        metresPerColumn_ /= kZoom;
    } else if (ch == '-' || ch == '_') {
        metresPerColumn_ *= kZoom;
    } else if (ch == 'q' || ch == 'Q' || ch == kControlC) {
        leave_ = true;
    }
}

void LiveView::OnDigit(char digit) {
    const std::optional<std::string> number = entry_.Digit(digit, numberWidth_);
    if (!number) return;
    // Numbers are compared as text, leading zero included. A button without a number cannot match,
    // since the typed one is not empty.
    for (const LiveButton& b : buttons_)
        if (b.number == *number) return Command("click " + ScriptWord(b.path));
    message_ = "no button " + *number + " on the list";
}

void LiveView::OnCommandKey(int ch) {
    if (ch == kEscape || ch == kControlC) {
        mode_ = Mode::Drive;
    } else if (ch == '\n' || ch == '\r' || ch == KEY_ENTER) {
        // Set before the command runs, because Command may switch to Answer mode and that must
        // stand.
        mode_ = Mode::Drive;
        Command(command_);
    } else if (ch == KEY_BACKSPACE || ch == 127 || ch == 8) {
        if (!command_.empty()) command_.pop_back();
    } else if (ch >= ' ' && ch < 256 && ch != 127) {
        command_ += static_cast<char>(ch);
    }
}

// The page is as tall as what DrawAnswer shows, and `last` is the top that puts the final line at
// its bottom. On 24 lines, 50 lines of answer give page 22 and last 28. The sizes are unsigned, so
// they are compared before subtracting. A key that closes the answer does nothing more.
void LiveView::OnAnswerKey(int ch) {
    const size_t page = static_cast<size_t>(std::max(1, LINES - 2));
    const size_t last = answer_.size() > page ? answer_.size() - page : 0;
    if (ch == KEY_DOWN) answerTop_ = std::min(answerTop_ + 1, last);
    else if (ch == KEY_UP) answerTop_ = answerTop_ > 0 ? answerTop_ - 1 : 0;
    else if (ch == KEY_NPAGE || ch == ' ') answerTop_ = std::min(answerTop_ + page, last);
    else if (ch == KEY_PPAGE) answerTop_ = answerTop_ > page ? answerTop_ - page : 0;
    else mode_ = Mode::Drive;
}

void LiveView::Command(const std::string& line) {
    // Empties the stream, or the answers of earlier commands would be shown again.
    answers_.str("");
    runner_.ExecuteLine(line, "live");
    if (runner_.quitting()) leave_ = true;
    std::vector<std::string> lines = LinesOf(answers_.str());
    message_ = lines.empty() ? "" : lines.back();
    // A single line fits the message row; two or more open the scrolling answer from its top.
    if (lines.size() > 1) {
        answer_ = std::move(lines);
        answerTop_ = 0;
        mode_ = Mode::Answer;
    }
}

// Only tells the game; the caller has already taken these keys off keys_.
void LiveView::Release(const std::vector<std::string>& keys) {
    if (input_.key)
        for (const std::string& k : keys) input_.key(k, false);
}

void LiveView::Draw() {
    // A typed session's line editor keeps the resize signal for itself: the size is asked for here.
    if (winsize size{}; ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
                        (size.ws_row != LINES || size.ws_col != COLS))
        resizeterm(size.ws_row, size.ws_col);
    // The view is drawn anew each time, after the resize, since the layout rests on LINES and
    // COLS. refresh then sends the terminal only what changed.
    erase();
    if (mode_ == Mode::Answer) {
        DrawAnswer();
    } else {
        const LiveLayout layout = LayoutFor(LINES, COLS);
        const int mapRows = DrawMap(layout);
        // Beside the map; below its one line when there is no car to draw it around.
        if (mapRows > 1) DrawPanel(0, layout.panelColumn, COLS - layout.panelColumn, LINES - 2);
        else DrawPanel(mapRows + 1, 0, COLS, LINES - 3 - mapRows);
    }
    DrawBottom();
    refresh();
}

void LiveView::DrawAnswer() {
    const int rows = LINES - 2;
    for (int r = 0; r < rows && answerTop_ + static_cast<size_t>(r) < answer_.size(); ++r)
        Put(r, 0, answer_[answerTop_ + static_cast<size_t>(r)], COLS);
}

int LiveView::DrawMap(const LiveLayout& layout) {
    if (layout.mapColumns == 0) {
        Put(0, 0, "the terminal is too small for the map", COLS);
        return 1;
    }
    const float width =
        std::clamp(metresPerColumn_ * static_cast<float>(layout.mapColumns), kMinMapWidth, kMaxMapWidth);
    // The limited value is kept, so that zooming past an end does not pile up. With 34 columns the
    // closest is 4 / 34, about 0.12 metres a column, and the next "-" widens the view from there.
    metresPerColumn_ = width / static_cast<float>(layout.mapColumns);
    std::ostringstream map;
    PrintMap(map, width, layout.mapColumns);
    const std::vector<std::string> lines = LinesOf(map.str());
    for (size_t i = 0; i < lines.size(); ++i) Put(static_cast<int>(i), 0, lines[i], layout.panelColumn - 1);
    // Draw takes more than one row as a map with the panel beside it, and one row as a message
    // with the panel below.
    return static_cast<int>(lines.size());
}

void LiveView::DrawPanel(int top, int left, int width, int height) {
    const ScreenShot shot = ReadScreen();
    int row = top;
    for (const std::string& line : HudLines(shot, ReadSpot())) {
        Put(row, left, line, width, row == top ? A_BOLD : A_NORMAL);
        ++row;
    }
    // The list stays as it is while a number is half typed, so that its second digit means what the first did.
    if (entry_.pending().empty()) {
        buttons_ = ButtonsOf(shot);
        numberWidth_ = 1;
        for (const LiveButton& b : buttons_) numberWidth_ = std::max(numberWidth_, static_cast<int>(b.number.size()));
    }
    // Leaves an empty row between the HUD and the button list.
    ++row;
    Put(row++, left, numberWidth_ > 1 ? "buttons (type both digits):" : "buttons (type the digit):", width, A_BOLD);
    // Rows left for buttons, at least 1 so that the divisions hold. With 12 rows, 30 buttons and a
    // width of 43 there are 3 columns of 14 characters, and index 13 lands in the second column,
    // second row.
    const int perColumn = std::max(1, top + height - row);
    const int columns = std::max(1, (static_cast<int>(buttons_.size()) + perColumn - 1) / perColumn);
    const int cell = std::max(12, width / columns);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const LiveButton& b = buttons_[i];
        const int column = left + static_cast<int>(i) / perColumn * cell;
        // Columns with fewer than four characters left are not drawn, but their buttons stay in
        // buttons_ and their numbers still work.
        if (column + 4 > left + width) break;
        std::string text =
            (b.number.empty() ? std::string(static_cast<size_t>(numberWidth_), '-') : b.number) + " " + b.label;
        // Only a wide cell has room for the path. It starts at the 21st character, or one space
        // after a longer label.
        if (cell >= 48) text += std::string(std::max<size_t>(1, 20 - std::min<size_t>(20, text.size())), ' ') + b.path;
        Put(row + static_cast<int>(i) % perColumn, column, text, cell - 1, b.number.empty() ? A_DIM : A_NORMAL);
    }
}

void LiveView::DrawBottom() {
    Put(LINES - 2, 0, message_, COLS);
    std::string line;
    if (mode_ == Mode::Command) {
        line = ":" + command_;
        Put(LINES - 1, 0, line, COLS, A_BOLD);
        return;
    }
    if (mode_ == Mode::Answer) {
        line = "Up, Down, PgUp, PgDn scroll; any other key goes back to the view";
    } else if (!entry_.pending().empty()) {
        line = "button " + entry_.pending() + "_  (the second digit; Esc gives it up)";
    } else {
        line =
            "arrows/WASD drive  N neutral  Space handbrake  Backspace lift  digits press  : command  +/- zoom  q leave";
        std::string held;
        for (const std::string& k : keys_.Keys()) held += " " + k;
        if (!held.empty()) line += "   held:" + held;
    }
    Put(LINES - 1, 0, line, COLS, A_REVERSE);
}

// The terminal in the view's modes for as long as the view is open, whatever ends it.
class Terminal {
public:
    // Copied into a string, because a later setlocale may overwrite what the returned pointer
    // shows.
    Terminal() : locale_(std::setlocale(LC_CTYPE, nullptr)) {
        std::fflush(stdout);
        std::setlocale(LC_CTYPE, "");  // the game's texts are UTF-8
        // newterm returns null for a terminal it cannot drive, where initscr would end the
        // program.
        screen_ = newterm(nullptr, stdout, stdin);
        if (!screen_) return;
        // In raw mode Ctrl-C arrives as byte 3 and raises no signal, so the key handlers can act
        // on it. nodelay below makes getch return at once, which the loop in Run relies on.
        raw();
        noecho();
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        curs_set(0);
        set_escdelay(25);  // Esc alone opens the command line at once; arrows come faster than that
    }
    ~Terminal() {
        if (screen_) {
            endwin();
            delscreen(screen_);
        }
        std::setlocale(LC_CTYPE, locale_.c_str());
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    explicit operator bool() const { return screen_ != nullptr; }

private:
    std::string locale_;
    SCREEN* screen_ = nullptr;
};

}  // namespace

int RunLive(engine::Engine& engine, std::string& why) {
    if (viewOpen) {
        why = "the live view is open already";
        return kBadScript;
    }
    const char* term = std::getenv("TERM");
    if (!::isatty(0) || !::isatty(1) || !term || !*term) {
        why = "the live view needs a terminal on standard input and output";
        return kBadScript;
    }
    Terminal terminal;
    if (!terminal) {
        why = "the live view cannot drive the terminal " + Quote(term);
        return kBadScript;
    }
    // Set only once the terminal is ready, so a refusal above leaves it false. `closed` clears it
    // on the way out, also when an exception passes.
    viewOpen = true;
    struct Closed {
        ~Closed() { viewOpen = false; }
    } closed;
    // The view is a temporary and ends with this statement, so its keys are released and the log
    // sink is back before `terminal` leaves curses.
    LiveView(engine).Run();
    return kOk;
}

}  // namespace runner
