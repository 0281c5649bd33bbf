#pragma once
// Pictures loaded by path (flags): nothing is drawn, so a sprite is its name. The content's
// sprite list "Sprites" names every picture that exists.
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
};

/// The sprite at `path` when the sprite list names it; null (and no log line) when it does not.
std::shared_ptr<const Sprite> LoadSprite(const std::string& path);

}  // namespace engine
