// A person's session: lines typed while the frames go on at 60 a second on the wall clock.
#include <algorithm>
#include <chrono>
#include <filesystem>

#include <poll.h>
#include <unistd.h>

#include "app/runner/Completion.hpp"
#include "app/runner/LineEditor.hpp"
#include "app/runner/ScriptRunner.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"

using namespace engine;

namespace runner {

// Frames and input share one thread: a due frame is stepped first, and the time left before the
// next is spent waiting on fd, so a slow callback holds the frames up. `open` is the caller's own
// flag, read anew on each turn; a callback ends the loop by clearing it.
void ScriptRunner::PaceFrames(int fd, const std::function<void()>& readable, const std::function<void()>& stepped,
                              const bool& open) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (open) {
        const auto now = Clock::now();
        if (now >= next) {
            StepFrame();
            if (stepped) stepped();
            next += std::chrono::microseconds(16667);
            if (next < now) next = now;  // a long command does not make the clock race afterwards
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        // Cut down to whole milliseconds: with 16.6 ms left it waits 16, then polls with 0 until
        // the frame is due.
        const int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
        // A timeout or an interrupted wait goes round again; a hang-up counts as ready, so the
        // callback meets the end of input in its read.
        if (::poll(&p, 1, std::max(wait, 0)) <= 0) continue;
        readable();
    }
}

int ScriptRunner::RunTyped(int fd, const std::string& name) {
    quit_ = false;
    return ::isatty(fd) ? RunEdited(fd, name) : RunPlain(fd, name);
}

int ScriptRunner::RunPlain(int fd, const std::string& name) {
    std::string pending;
    int n = 0;
    bool open = true;
    PaceFrames(
        fd,
        [&] {
            char buf[4096];
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got <= 0) {
                open = false;
                if (pending.empty()) return;
                // A last line without a newline still runs, as if it had one.
                pending += '\n';
            } else {
                pending.append(buf, static_cast<size_t>(got));
            }
            // One read can bring several lines or a part of one; the part stays in pending for the
            // next read, and lines behind a quit are not run.
            for (size_t eol; !quit_ && (eol = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                ExecuteLine(line, name + ":" + std::to_string(++n));
            }
            if (quit_) open = false;
        },
        {}, open);
    return kOk;
}

int ScriptRunner::RunEdited(int fd, const std::string& name) {
    int n = 0;
    bool open = true;
    const std::string history = (std::filesystem::path(Application::persistentDataPath()) / "history").string();
    LineEditor editor(
        fd, "quellmark> ", history,
        [](const std::vector<std::string>& before, const std::string& partial) {
            return Completions(before, partial, OnScreenPaths());
        },
        [&](const std::string* line) {
            if (line) ExecuteLine(*line, name + ":" + std::to_string(++n));
            open = line && !quit_;
            return open;
        });
    // A log line while a person types goes above the line being typed.
    LogSink log;
    // SetSink hands back the sink it replaces, and the new one passes each entry on to it. The
    // lambda refers to the locals log and editor, so the old sink must be back before this method
    // returns.
    log = Debug::SetSink([&](const LogEntry& e) {
        editor.Hide();
        log(e);
    });
    PaceFrames(
        fd, [&] { editor.Read(); }, [&] { editor.Tick(); }, open);
    Debug::SetSink(log);
    return kOk;
}

}  // namespace runner
