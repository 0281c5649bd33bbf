/*
 * Chooses, keeps and tests the data folder. The path lives in one function-local string, a folder
 * under the system's temporary directory until SetPersistentDataPath replaces it. DefaultDataPath
 * only works out a path, while CheckDataFolder touches the disk and returns its verdict as text.
 */
#include "engine/core/Application.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {
std::string& DataPath() {
    static std::string path = std::filesystem::temp_directory_path().string() + "/quellmark-data";
    return path;
}
}  // namespace

const std::string& Application::persistentDataPath() { return DataPath(); }

void Application::SetPersistentDataPath(const std::string& path) {
    // Trailing slashes go but a lone root stays: "/tmp/q//" becomes "/tmp/q", and "/" is kept.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    DataPath() = p;
}

std::string Application::DefaultDataPath(const std::string& commandLineDir) {
    if (!commandLineDir.empty()) return commandLineDir;
    // A variable that is set but empty counts as absent, and the next choice is tried.
    if (const char* d = std::getenv("QUELLMARK_DATA"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quellmark";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quellmark";
    return ".quellmark";
}

std::string Application::CheckDataFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return "is not a folder";
    if (!fs::is_directory(path, ec) && !fs::create_directories(path, ec)) return "cannot be created: " + ec.message();
    // Permission bits say nothing for root or a read-only mount; a real file does.
    const std::string probe = path + "/.write-test-" + std::to_string(::getpid());
    // O_EXCL makes the open fail on an existing name, so the probe never overwrites or removes a
    // file that was already there.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

}  // namespace engine
