// The program as a person at a terminal meets it: answers on standard output apart from the log,
// and a typed session on a pseudo-terminal with line editing, completion and a kept history.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/FileIO.hpp"
#include "tests/e2e/RunGame.hpp"

TEST(TerminalSession, AnswersGoToStandardOutputAndLogLinesAndFaultsToStandardError) {
    e2e::Result r = e2e::RunApart(
        "show\nseconds 0.5\nexpect GarageCanvas/Title GARAGE\nshow map\nhelp key\n"
        "click GarageCanvas/Nowhere\n");
    EXPECT_EQ(r.exitCode, 2);
    for (const char* answer :
         {"scene: ScreenLoader", "> expect GarageCanvas/Title \"GARAGE\" ok", "map: ", "usage: key down|up KEY"})
        EXPECT_NE(r.output.find(answer), std::string::npos) << answer << "\n" << r.output;
    for (const char* diagnostic : {"SET PARKING LEVEL", "test.qms:6: no active object at \"GarageCanvas/Nowhere\""}) {
        EXPECT_NE(r.errors.find(diagnostic), std::string::npos) << diagnostic << "\n" << r.errors;
        EXPECT_EQ(r.output.find(diagnostic), std::string::npos) << diagnostic << "\n" << r.output;
    }
    EXPECT_EQ(r.errors.find("scene: "), std::string::npos) << r.errors;
}

namespace {

// The program on a pseudo-terminal of 120 by 40, as a person's terminal runs it; ended when the
// test ends, whatever happened.
class Terminal {
public:
    explicit Terminal(const std::string& dataDir) {
        winsize size{40, 120, 0, 0};
        pid_ = ::forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            ::setenv("TERM", "xterm", 1);
            ::setenv("INPUTRC", "/dev/null", 1);  // the person's own key bindings stay out of it
            ::execl(QM_BINARY, QM_BINARY, "--data", dataDir.c_str(), "--seed", "7", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return pid_ > 0; }
    void Type(const std::string& keys) {
        ASSERT_EQ(::write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    /// Reads the screen's bytes until `text` shows after what was awaited before; false after `seconds`.
    bool Await(const std::string& text, double seconds = 90) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (screen_.find(text, from_) == std::string::npos) {
            if (Clock::now() >= end || !Drain(100)) return false;
        }
        from_ = screen_.find(text, from_) + text.size();
        return true;
    }
    /// The exit code once the program has ended; -1 when it is still running after `seconds`.
    int Exit(double seconds = 60) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            Drain(50);  // a program that writes to a full terminal waits for it
        }
        return -1;
    }
    const std::string& screen() const { return screen_; }

private:
    using Clock = std::chrono::steady_clock;
    // False once the terminal has closed.
    bool Drain(int milliseconds) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0) return true;
        char buf[4096];
        const ssize_t got = ::read(fd_, buf, sizeof buf);
        if (got <= 0) return false;
        screen_.append(buf, static_cast<size_t>(got));
        return true;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string screen_;
    size_t from_ = 0;
};

}  // namespace

TEST(TerminalSession, ALineIsEditedWithCompletionOfCommandsAndQuotedPathsAndItsHistoryOutlivesTheSession) {
    e2e::Result data = e2e::FreshData();
    {
        Terminal t(data.dataDir);
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.Await("quellmark> ")) << t.screen();
        t.Type("until GarageCanvas/Title GARAGE\r");
        ASSERT_TRUE(t.Await("> until GarageCanvas/Title \"GARAGE\" ok")) << t.screen();
        t.Type("hel\t\r");  // the command's name completed
        ASSERT_TRUE(t.Await("  hold KEY SECONDS ")) << t.screen();
        // A path with a space is completed in quotes: opened while it is not whole, closed once it is.
        t.Type("expect Showroom/SpawnPoint/K\t");
        ASSERT_TRUE(t.Await("\"Showroom/SpawnPoint/Kiro Hatch(Clone)/Plates/PlateEU/")) << t.screen();
        t.Type("F\tQ-MRK\r");
        ASSERT_TRUE(t.Await("> expect Showroom/SpawnPoint/Kiro Hatch(Clone)/Plates/PlateEU/Front \"Q-MRK\" ok"))
            << t.screen();
        t.Type("type GarageCanvas/Online/RoomCreator/Password 4321\r");  // a secret, kept out of the history
        ASSERT_TRUE(t.Await("RoomCreator/Password\"")) << t.screen();
        t.Type("quit\r");
        EXPECT_EQ(t.Exit(), 0) << t.screen();
    }
    const std::string history = engine::ReadFile(data.dataDir + "/history").value_or("");
    EXPECT_NE(history.find("expect \"Showroom/SpawnPoint/Kiro Hatch(Clone)/Plates/PlateEU/Front\" Q-MRK\n"),
              std::string::npos)
        << history;
    EXPECT_EQ(history.find("4321"), std::string::npos) << history;

    // The next session brings the lines back with the up arrow: three up is the help line.
    Terminal again(data.dataDir);
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.Await("quellmark> ")) << again.screen();
    again.Type("\x1b[A\x1b[A\x1b[A\r");
    ASSERT_TRUE(again.Await("  hold KEY SECONDS ")) << again.screen();
    EXPECT_EQ(again.screen().find("unknown command"), std::string::npos) << again.screen();
    again.Type("\x04");  // the end of the input ends the session too
    EXPECT_EQ(again.Exit(), 0) << again.screen();
}
