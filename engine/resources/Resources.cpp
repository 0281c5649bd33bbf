/*
 * Turns relative content paths into file text and owns the table behind the named assets. LoadText
 * checks the path first, then joins it to the root string held by Root(), which starts as
 * DefaultContentRoot() and which SetContentRoot overwrites. Both the root and the asset table are
 * function-local statics, built on first use.
 */
#include "engine/resources/Resources.hpp"

#include <filesystem>

#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"

namespace engine {
namespace {

std::string& Root() {
    static std::string root = Resources::DefaultContentRoot();
    return root;
}

// Level and ghost names end up in these paths, so nothing may point outside the content folder.
bool IsSafe(const std::string& path) {
    // Any ".." is refused, even inside a name such as "a..b".
    return !path.empty() && path.front() != '/' && path.find('\0') == std::string::npos &&
           path.find("..") == std::string::npos;
}

std::string Printable(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\0') c = '?';
    return out;
}

}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!IsSafe(path)) {
        Debug::LogError("Resources: refused path \"" + Printable(path) + "\" (must stay inside content)");
        return std::nullopt;
    }
    for (const char* ext : {"", ".json", ".txt"}) {
        const std::string file = Root() + "/" + path + ext;
        std::error_code ec;
        // The error_code overload reports failure without throwing; a folder named "Levels" is
        // passed over, so "Levels.json" can still match.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto text = ReadFile(file)) return text;
    }
    return std::nullopt;
}

std::string Resources::DefaultContentRoot() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = program.parent_path() / QM_INSTALLED_CONTENT;
        if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
    }
    return QM_CONTENT_DIR;
}

const std::string& Resources::ContentRoot() { return Root(); }

void Resources::SetContentRoot(const std::string& root) {
    std::string r = root;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    // "/data/" is stored as "/data", since LoadText adds its own slash; a lone "/" stays.
    Root() = r;
}

void Assets::Clear() { Table().clear(); }

std::unordered_map<std::string, Assets::Entry>& Assets::Table() {
    static std::unordered_map<std::string, Entry> table;
    return table;
}

}  // namespace engine
