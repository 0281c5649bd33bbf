/*
 * Splits script lines into words and runs them one after another against the engine. Run hands
 * each line to ExecuteLine, and game time advances through StepFrame, which also releases timed
 * keys. Those holds live in holds_ between lines, so a key can stay down while later lines run.
 */
#include "app/runner/ScriptRunner.hpp"

#include <algorithm>
#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/net/Transport.hpp"

using namespace engine;

namespace runner {

bool Tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string cur;
    // `have` marks a word as begun even with no characters, so `""` yields an empty word while a
    // run of blanks yields none.
    bool inQuotes = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            // Other backslashes stay as typed: `a\tb` in quotes keeps both the backslash and the
            // t.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) cur += line[++i];
            else if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n')
                cur += '\n', ++i;  // a text of several lines
            else if (c == '"') inQuotes = false;
            else cur += c;
        } else if (c == '"') {
            inQuotes = have = true;
        } else if (c == '#' && !have) {
            // Only at the start of a word: `a#b` stays one word.
            break;  // a comment to the end of the line
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return !inQuotes;
}

std::string Quote(std::string_view text) { return "\"" + EscapeControls(text) + "\""; }

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err, InputSink input, bool pace)
    : engine_(engine),
      out_(out),
      err_(err),
      input_(std::move(input)),
      pace_(pace),
      finger_{Screen::width / 2.f, Screen::height / 2.f} {}

void ScriptRunner::StepFrame() {
    engine_.Step(kFrame);
    for (auto it = holds_.begin(); it != holds_.end();) {
        // Checked after the step, so a key with releaseFrame 120 goes up once the count has
        // reached 120.
        if (Time::frameCount < it->releaseFrame) {
            ++it;
            continue;
        }
        if (input_.key) input_.key(it->key, false);
        it = holds_.erase(it);
    }
}

void ScriptRunner::StepFrames(int n) {
    // Deadlines add up from one start, so a slow frame is made up by shorter sleeps after it.
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        StepFrame();
        // A peer in another process keeps wall time: so does a run that talks to one.
        if (pace_ || net::Transport::openLinks > 0) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

void ScriptRunner::ForgetHold(const std::string& key) {
    // Drops the pending release only; no key-up is sent from here.
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(), [&](const TimedKey& h) { return h.key == key; }),
                 holds_.end());
}

int ScriptRunner::Run(std::istream& in, const std::string& file, bool stopOnError) {
    quit_ = false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const int rc = ExecuteLine(line, file + ":" + std::to_string(n));
        // Tested before rc, so a quit ends the run with kOk.
        if (quit_) return kOk;
        // A person at the keyboard just types the line again; a script stops at its first fault.
        if (rc != kOk && stopOnError) return rc;
    }
    return kOk;
}

}  // namespace runner
