/*
 * Answers sprite lookups from a table built out of the content's sprite list; the first lookup
 * fills it, and so does one made after the content root changes.
 */
#include "engine/render/Sprite.hpp"

#include <map>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/resources/JsonRecord.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {

struct SpriteList {
    std::vector<std::string> sprites;
};
QM_JSON_RECORD(SpriteList, sprites)

struct Cache {
    std::string root;
    bool loaded = false;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
};

void Fill(Cache& cache) {
    cache.sprites.clear();
    cache.root = Resources::ContentRoot();
    // Set before the read, so a missing or malformed list is logged once and later lookups under
    // the same root find an empty table.
    cache.loaded = true;
    auto text = Resources::LoadText("Sprites");
    SpriteList list;
    std::string error;
    if (!text || !FromJsonText(*text, list, &error)) {
        Debug::LogError("Sprites: cannot read the sprite list \"Sprites\"" + (error.empty() ? "" : ": " + error));
        return;
    }
    // A name listed twice ends up as one entry.
    for (const auto& name : list.sprites) cache.sprites[name] = std::make_shared<const Sprite>(Sprite{name});
}

}  // namespace

std::shared_ptr<const Sprite> LoadSprite(const std::string& path) {
    static Cache cache;
    if (!cache.loaded || cache.root != Resources::ContentRoot()) Fill(cache);
    auto it = cache.sprites.find(path);
    return it == cache.sprites.end() ? nullptr : it->second;
}

}  // namespace engine
