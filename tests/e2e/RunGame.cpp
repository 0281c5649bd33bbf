#include "tests/e2e/RunGame.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace e2e {

Result::~Result() {
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
}

Result RunGame(const std::string& script, const std::string& prefsJson) {
    Result r;
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("qm-e2e-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    r.dataDir = dir.string();
    if (!prefsJson.empty()) std::ofstream(dir / "prefs.json") << prefsJson;
    auto file = dir / "test.qms";
    std::ofstream(file) << script;
    std::string cmd = std::string("'") + QM_BINARY + "' --data '" + r.dataDir + "' run --script '" + file.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace e2e
