#pragma once
// The persistent level catalogue: starts a level, goes on to the next one or skips one, rebuilds
// the passed and star state from the preferences, and turns an online map into one of its levels.
// Shares its object with MapScript, which holds the maps.
// Fields set in scenes/LevelCatalogue.cpp (BuildLevelCatalogue).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "levels/LevelClass.hpp"

class MapScript;

class LevelScript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(LevelScript)

    /// The live catalogue (the first one created); nullptr while none exists.
    static LevelScript* Instance();
    /// "currentLevel" as a level of the live catalogue (0..its last; with none, any level that has
    /// a next one), with one warning when the stored value lies outside.
    static int CurrentLevelId();
    /// "LastCurrentLevel" likewise, in 0..the live catalogue's level count.
    static int LastCurrentLevel();

    std::vector<LevelClass> levels;      ///< in order, levelID equal to the position
    std::vector<LevelClass> tempLevels;  ///< the pool of the last online pick

    /// The first catalogue wins and survives scene changes; a later one destroys its own object.
    void Awake() override;

    /// Starts a single-player level: writes the hand-over keys and opens the loading scene.
    void LoadLevel(const std::string& sceneName, int id);
    /// The level after "currentLevel", or the garage after the last one.
    void SetAndLoadNextLevel();
    /// Skips the level, after a rewarded ad when ads are on.
    void CallSkipLevel();
    /// Marks "currentLevel" passed without any reward and goes on.
    void SkipAndLoadNextLevel();
    /// Fills isPassed and stars from the preferences, creating the keys of new levels.
    void GetLevelData();
    /// Writes a random level of `map` as the online level ("currentLevel", "map", "MapId").
    void SetRandomLevelOnlineByMap(int map);

    /// The maps on the same object; nullptr (with an error logged) when it has none.
    MapScript* Maps() const;

private:
    inline static engine::Ref<LevelScript> instance_;
};
