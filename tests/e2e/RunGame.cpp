/*
 * Builds shell commands for the game, runs them through popen and collects the output and exit
 * code in a Result. The public functions differ in how they prepare the data folder and what they
 * feed to standard input; they all end in Run. Scripted runs go through RunScript, which writes
 * the script into the data folder first. A Result owns its folder, so callers read files from it
 * while the Result lives.
 */
#include "tests/e2e/RunGame.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/FileIO.hpp"

namespace e2e {

Result::~Result() {
    // A moved-from Result has an empty dataDir and so deletes nothing.
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
}

namespace {

std::string FreshDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("qm-e2e-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Runs the program with its standard error in `errors` when given, else with its output.
void Run(Result& r, const std::string& program, const std::string& args, const std::string& errors = "") {
    // Paths are put in single quotes here, while `args` goes in as it is, so its callers quote it
    // themselves.
    std::string cmd = "'" + program + "' " + args + (errors.empty() ? " 2>&1" : " 2>'" + errors + "'");
    FILE* p = popen(cmd.c_str(), "r");
    // exitCode keeps its -1 when the shell can't be started.
    if (!p) return;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    // Only a normal exit yields a code; any other end gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `script` on r's data folder; `errors` as for Run.
void RunScript(Result& r, const std::string& script, const std::string& args, const std::string& program,
               const std::string& errors = "") {
    auto file = std::filesystem::path(r.dataDir) / "test.qms";
    std::ofstream(file) << script;
    // A Result can be used for several runs, so the previous run's output and code are cleared
    // first.
    r.output.clear();
    r.exitCode = -1;
    Run(r, program, "--data '" + r.dataDir + "' " + args + " run --script '" + file.string() + "' </dev/null", errors);
}

}  // namespace

Result FreshData() {
    Result r;
    r.dataDir = FreshDir();
    return r;
}

void RunIn(Result& r, const std::string& script, const std::string& args, const std::string& program) {
    RunScript(r, script, args, program);
}

Result RunApart(const std::string& script) {
    Result r = FreshData();
    const auto errors = std::filesystem::path(r.dataDir) / "errors.txt";
    RunScript(r, script, "", QM_BINARY, errors.string());
    r.errors = engine::ReadFile(errors.string()).value_or("");
    return r;
}

void RunTyped(Result& r, const std::string& typed, const std::string& args) {
    auto file = std::filesystem::path(r.dataDir) / "typed.txt";
    std::ofstream(file) << typed;
    r.output.clear();
    r.exitCode = -1;
    Run(r, QM_BINARY, "--data '" + r.dataDir + "' " + args + " <'" + file.string() + "'");
}

Result RunGame(const std::string& script, const std::string& prefsJson, const std::string& args,
               const std::string& program) {
    Result r = FreshData();
    if (!prefsJson.empty()) std::ofstream(std::filesystem::path(r.dataDir) / "prefs.json") << prefsJson;
    RunIn(r, script, args, program);
    return r;
}

nlohmann::json PrefsAfter(const Result& r) {
    // With exceptions turned off, a missing file, read as empty text, gives a discarded value
    // instead of a throw.
    return nlohmann::json::parse(engine::ReadFile(r.dataDir + "/prefs.json").value_or(""), nullptr, false);
}

Result RunProgram(const std::string& args) {
    Result r;
    r.dataDir = FreshDir();
    std::string expanded = args;
    // Replaces one {data} per pass, 6 characters long, until none is left.
    for (size_t at; (at = expanded.find("{data}")) != std::string::npos;) expanded.replace(at, 6, r.dataDir);
    Run(r, QM_BINARY, expanded + " </dev/null");
    return r;
}

}  // namespace e2e
