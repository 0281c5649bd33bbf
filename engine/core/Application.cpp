#include "engine/core/Application.hpp"

#include <cstdlib>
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
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    DataPath() = p;
}

std::string Application::DefaultDataPath(const std::string& commandLineDir) {
    if (!commandLineDir.empty()) return commandLineDir;
    if (const char* d = std::getenv("QUELLMARK_DATA"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quellmark";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quellmark";
    return ".quellmark";
}

}  // namespace engine
