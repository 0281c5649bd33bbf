#pragma once
// Runs the real quellmark program on a script with a fresh data folder.
#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

struct Result {
    int exitCode = -1;
    std::string output;   ///< what it printed: answers and log lines in the order they came (RunApart: answers only)
    std::string errors;   ///< RunApart: what went to standard error (log lines and faults)
    std::string dataDir;  ///< kept for the test to inspect; removed when the Result is destroyed
    Result() = default;
    /// Moving hands the data folder over; only the last holder removes it.
    Result(Result&& o) noexcept
        : exitCode(o.exitCode),
          output(std::move(o.output)),
          errors(std::move(o.errors)),
          dataDir(std::move(o.dataDir)) {
        o.dataDir.clear();
    }
    Result(const Result&) = delete;
    ~Result();
};

/// Writes `script` to a file, runs `quellmark --data DIR ARGS run --script FILE`, returns its exit
/// code and everything it printed. `prefsJson`, when given, is written as the preference file
/// first; `args` (quoted for the shell) go before "run"; `program` is the quellmark to run.
Result RunGame(const std::string& script, const std::string& prefsJson = "", const std::string& args = "",
               const std::string& program = QM_BINARY);

/// Runs `script` as RunGame does with the two streams apart: standard output in `output`,
/// standard error in `errors`.
Result RunApart(const std::string& script);

/// A fresh, empty data folder and no run yet, for a test that puts files in it first.
Result FreshData();
/// Runs `script` on r's data folder (a first run, or another start on the same data): r.exitCode
/// and r.output become this run's.
void RunIn(Result& r, const std::string& script, const std::string& args = "", const std::string& program = QM_BINARY);

/// Runs a typed session (`quellmark --data DIR ARGS`, paced to real time) on r's data folder, with
/// `typed` as what is typed at the keyboard.
void RunTyped(Result& r, const std::string& typed, const std::string& args = "");

/// Runs `quellmark ARGS` (ARGS already quoted for the shell); every "{data}" in ARGS stands for
/// the result's fresh, empty dataDir.
Result RunProgram(const std::string& args);

/// The preference file a run left behind, parsed (a discarded value when it is missing or bad).
nlohmann::json PrefsAfter(const Result& r);

}  // namespace e2e
