/*
 * Validates an online map choice in full before storing it, then has the LevelScript on the same
 * object draw the level. MapAt is the range check that both classes go through, so its callers
 * test for nullptr instead of checking indexes themselves.
 */
#include "levels/MapScript.hpp"

#include <algorithm>
#include <string>

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "levels/LevelScript.hpp"

using engine::Debug;

const MapClass* MapScript::MapAt(int index) const {
    if (index < 0 || index >= static_cast<int>(maps.size())) {
        Debug::LogError("MapScript: map " + std::to_string(index) + " is not in the map list (" +
                        std::to_string(maps.size()) + " maps)");
        return nullptr;
    }
    // Points into maps, so the result must not be kept across a change to that list.
    return &maps[index];
}

bool MapScript::HasLevels(int index) const {
    auto* levels = GetComponent<LevelScript>();
    // Without a LevelScript on the object the answer is false, the same as for a map that has no
    // levels.
    return levels && std::ranges::any_of(levels->levels, [&](const LevelClass& l) { return l.map == index; });
}

void MapScript::SelectOnlineMap(int id) {
    const MapClass* map = MapAt(id);
    if (!map) return;
    auto* levels = GetComponent<LevelScript>();
    if (!levels) {
        Debug::LogError("MapScript: the catalogue object has no LevelScript");
        return;
    }
    if (!HasLevels(id)) {
        // Naming this map while "currentLevel" keeps another map's level would start that level's
        // file in this map's scene, so the choice is refused as a whole.
        Debug::LogWarning("MapScript: map " + std::to_string(id) + " (" + map->SceneName +
                          ") has no levels; the map choice is not stored");
        return;
    }
    // The draw below writes these two keys again with the same values and adds "currentLevel". It
    // finds at least one level because HasLevels was checked first.
    PrefKeys::map.Set(map->SceneName);
    PrefKeys::MapId.Set(id);
    Debug::Log("CHOOSEN MAPSCRIPT" + std::to_string(id) + " " + map->SceneName);
    levels->SetRandomLevelOnlineByMap(id);
    if (MusicController::Instance) MusicController::Instance->ClickSound();
}
