#include "tests/e2e/RunGame.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace e2e {

Result::~Result() {
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
}

namespace {

std::string FreshDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("qm-e2e-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void Run(Result& r, const std::string& program, const std::string& args) {
    std::string cmd = "'" + program + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Result FreshData() {
    Result r;
    r.dataDir = FreshDir();
    return r;
}

void RunIn(Result& r, const std::string& script, const std::string& args, const std::string& program) {
    auto file = std::filesystem::path(r.dataDir) / "test.qms";
    std::ofstream(file) << script;
    r.output.clear();
    r.exitCode = -1;
    Run(r, program, "--data '" + r.dataDir + "' " + args + " run --script '" + file.string() + "' </dev/null");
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
    std::ifstream in(r.dataDir + "/prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

Result RunProgram(const std::string& args) {
    Result r;
    r.dataDir = FreshDir();
    std::string expanded = args;
    for (size_t at; (at = expanded.find("{data}")) != std::string::npos;) expanded.replace(at, 6, r.dataDir);
    Run(r, QM_BINARY, expanded + " </dev/null");
    return r;
}

}  // namespace e2e
