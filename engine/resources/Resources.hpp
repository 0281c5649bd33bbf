#pragma once
// Data read by path from the content folder, and the registry of named assets that scene builders fill.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Resources {
public:
    /// The text of content/<path>, trying the path as given, then with ".json", then with ".txt"
    /// ("Levels/Level 3" finds Levels/Level 3.json). nullopt when none is a readable file. A path
    /// that could leave the content folder (empty, leading "/", "..", NUL) is refused with an error log.
    static std::optional<std::string> LoadText(const std::string& path);
    /// The content folder; DefaultContentRoot() until set.
    static const std::string& ContentRoot();
    /// Where content is found without being told: beside the program in an installed layout
    /// (bin/quellmark and share/quellmark/), else the source tree the program was built from.
    static std::string DefaultContentRoot();
    /// Points LoadText at another content folder (tests, the program's command line).
    static void SetContentRoot(const std::string& root);
};

/// Named assets (catalogues, sprites, templates) by name and type. Scene builders register them;
/// game code fetches them by the name the scene editor would have given them.
class Assets {
public:
    /// Registers (or replaces) the asset under name.
    template <class T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        Table().insert_or_assign(name, Entry{std::type_index(typeid(T)), std::move(asset)});
    }
    /// The asset registered under name as a T; null when missing or registered as another type.
    template <class T>
    static std::shared_ptr<T> Get(const std::string& name) {
        auto it = Table().find(name);
        if (it == Table().end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.asset);
    }
    /// Forgets every asset.
    static void Clear();

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    static std::unordered_map<std::string, Entry>& Table();
};

}  // namespace engine
