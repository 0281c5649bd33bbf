/*
 * Turns a fixed table into the data of two components on one new object: the maps for MapScript
 * and one LevelClass per row for LevelScript.
 */
#include "scenes/LevelCatalogue.hpp"

#include "levels/LevelScript.hpp"
#include "levels/MapScript.hpp"

namespace scenes {

namespace {

// Four levels a map, in play order; the countdown of each lives in its level file.
struct Entry {
    // Position in the maps list set below: 0 is Parking Lot, 1 Harbour, 2 Downtown. Reordering
    // that list moves the levels to other maps.
    int map;
    float targetTime;
    int difficult;
};
constexpr Entry kLevels[] = {
    {0, 120.f, 1}, {0, 100.f, 1}, {0, 90.f, 1}, {0, 90.f, 2}, {1, 90.f, 2}, {1, 80.f, 2},
    {1, 75.f, 2},  {1, 70.f, 3},  {2, 70.f, 3}, {2, 65.f, 3}, {2, 55.f, 4}, {2, 45.f, 4},
};

}  // namespace

engine::GameObject* BuildLevelCatalogue() {
    engine::GameObject* go = engine::GameObject::Create("LevelCatalogue");
    auto* levels = go->AddComponent<LevelScript>();
    auto* maps = go->AddComponent<MapScript>();
    maps->maps = {
        {"Parking Lot", "MapParkingLot", "ParkingLot"},
        {"Harbour", "MapHarbour", "Harbour"},
        {"Downtown", "MapDowntown", "Downtown"},
    };
    // Ids follow the row order from 0, so the fifth row, {1, 90.f, 2}, becomes level 4 in the
    // Harbour. A row inserted in the middle renumbers those after it, and the ids in
    // LevelLayouts() would no longer match.
    int id = 0;
    for (const Entry& e : kLevels) {
        LevelClass level;
        level.levelID = id++;
        level.map = e.map;
        level.TargetTime = e.targetTime;
        level.difficult = e.difficult;
        levels->levels.push_back(level);
    }
    return go;
}

}  // namespace scenes
