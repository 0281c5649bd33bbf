// The live view as a person meets it: the real program on a terminal of tmux's, keys sent to it
// and the screen read back.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/RunGame.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPatience = 90;  // seconds; a loaded machine boots the sanitised game slowly

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// A terminal of 120 by 40 running `quellmark --live` on a data folder. Its tmux server has a
// socket of its own in the data folder and is ended with everything in it when the terminal goes;
// the game also has a time limit, so that nothing outlives a test that was killed.
class LiveTerminal {
public:
    explicit LiveTerminal(const std::string& prefsJson = "") : data_(e2e::FreshData()) {
        if (!prefsJson.empty()) std::ofstream(std::filesystem::path(data_.dataDir) / "prefs.json") << prefsJson;
        socket_ = data_.dataDir + "/tmux.sock";
        const std::string game = "timeout --foreground -k 5 240 '" + std::string(QM_BINARY) + "' --data '" +
                                 data_.dataDir + "' --live 2>'" + data_.dataDir + "/stderr.txt'; echo \\$? >'" +
                                 status() + "'";
        started_ = Tmux("-f /dev/null new-session -d -s live -x 120 -y 40 \"" + game + "\"");
    }
    ~LiveTerminal() { Tmux("kill-server"); }
    LiveTerminal(const LiveTerminal&) = delete;
    LiveTerminal& operator=(const LiveTerminal&) = delete;

    std::string Screen() { return Tmux("capture-pane -p -t live"); }
    /// Keys by tmux's names ("Up", "Enter", "q"); `literal` sends the text as typed.
    void Send(const std::string& keys, bool literal = false) {
        std::string quoted = "'";
        for (char c : keys) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        Tmux(std::string("send-keys -t live ") + (literal ? "-l " : "") + quoted + "'");
    }
    /// The first match of `pattern` on the screen within `seconds`, meanwhile doing `meanwhile`;
    /// empty when it did not show.
    std::smatch Await(const std::string& pattern, const std::function<void()>& meanwhile = {},
                      double seconds = kPatience) {
        const std::regex re(pattern);
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            screen_ = Screen();
            std::smatch m;
            if (std::regex_search(screen_, m, re) || Clock::now() > end) return m;
            if (meanwhile) meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    /// The game's exit code once it has ended, -1 when it is still running after `seconds`.
    int ExitCode(double seconds = kPatience) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::ifstream in(status());
            int code = -1;
            if (in >> code) return code;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    /// The screen as the last Await saw it, for a failure's message.
    const std::string& seen() const { return screen_; }

private:
    std::string status() const { return data_.dataDir + "/status.txt"; }
    std::string Tmux(const std::string& args) { return Shell("tmux -S '" + socket_ + "' " + args); }

    e2e::Result data_;
    std::string socket_;
    std::string screen_;
    std::string started_;  ///< what tmux said when it started, empty when all went well
};

// The number the view lists a button under, by the button's label.
std::string NumberOf(LiveTerminal& t, const std::string& label) {
    const std::smatch m = t.Await("(\\d+) " + label + " ");
    return m.empty() ? "" : m[1].str();
}

}  // namespace

TEST(LiveView, GarageButtonsArePressedByTheirNumbersAndQLeaves) {
    ASSERT_NE(Shell("command -v tmux"), "") << "the live view's test drives tmux (scripts/setup installs it)";
    LiveTerminal t;
    ASSERT_FALSE(t.Await("ENTER YOUR NAME").empty()) << t.seen();
    EXPECT_FALSE(t.Await("GarageScene").empty()) << t.seen();
    // The garage lists more than nine buttons: two digits press one.
    const std::string ok = NumberOf(t, "OK");
    ASSERT_EQ(ok.size(), 2u) << t.seen();
    t.Send(ok.substr(0, 1));
    EXPECT_FALSE(t.Await("button " + ok.substr(0, 1) + "_").empty()) << t.seen();
    t.Send(ok.substr(1));
    EXPECT_FALSE(t.Await("> click GarageCanvas/NameWindow/Ok").empty()) << t.seen();
    EXPECT_EQ(t.Screen().find("ENTER YOUR NAME"), std::string::npos) << t.seen();
    t.Send("q");
    EXPECT_EQ(t.ExitCode(), 0) << t.Screen();
}

TEST(LiveView, TheHudShowsTheLevelAndHoldingUpDrivesTheCar) {
    ASSERT_NE(Shell("command -v tmux"), "") << "the live view's test drives tmux (scripts/setup installs it)";
    LiveTerminal t(R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":0},)"
                   R"("LastSelectedCar":{"i":0},"PassedLevel_0":{"i":1}})");
    ASSERT_FALSE(t.Await("ParkingLot   LEVEL 1   time 0[12]:\\d\\d   COLLISIONS 0/3").empty()) << t.seen();
    EXPECT_FALSE(t.Await("spot: the car is not inside").empty()) << t.seen();
    // Once the start routine gives the car control, a held Up (the terminal repeating it) drives.
    ASSERT_FALSE(t.Await("car 0 km/h D\\s*\\n").empty()) << t.seen();
    EXPECT_FALSE(t.Await("car [1-9]\\d* km/h D", [&] { t.Send("Up"); }).empty()) << t.seen();
    // The command line runs any runner command and shows its answer.
    t.Send(":");
    t.Send("expect PlayerCanvas/LevelNumber \"LEVEL 1\"", true);
    t.Send("Enter");
    EXPECT_FALSE(t.Await("> expect PlayerCanvas/LevelNumber \"LEVEL 1\" ok").empty()) << t.seen();
    t.Send("q");
    EXPECT_EQ(t.ExitCode(), 0) << t.Screen();
}

TEST(LiveView, NeedsATerminal) {
    e2e::Result script = e2e::RunGame("live\n");
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_NE(script.output.find("test.qms:1: the live view needs a terminal on standard input and output"),
              std::string::npos)
        << script.output;
    e2e::Result both = e2e::RunProgram("--data {data} --live run --script /dev/null");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.output.find("--live plays at the terminal: it does not go with run"), std::string::npos)
        << both.output;
}
