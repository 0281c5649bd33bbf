/*
 * Carries the career from level to level through preference keys. Starting or advancing writes the
 * level number and its scene name and then opens scene 0; advancing past the last level deletes
 * the scene name instead, which leads to the garage. A skip marks the level passed and joins the
 * same path. An online pick only writes its keys and opens no scene. Stored level numbers are read
 * through the two static getters, which bound them by the size of the live catalogue.
 */
#include "levels/LevelScript.hpp"

#include <algorithm>
#include <limits>

#include "core/AdsManager.hpp"
#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "levels/MapScript.hpp"

using engine::Debug;

namespace {

void LoadLoadingScene() { engine::SceneManager::LoadScene(0); }

}  // namespace

LevelScript* LevelScript::Instance() { return instance_.get(); }

namespace {

// One past the last level a career can reach; without a catalogue, the most that still adds up.
int CareerEnd() {
    // With 40 levels this gives 40, so "currentLevel" is read in 0..39 while "LastCurrentLevel",
    // which is one past the highest level finished, may reach 40.
    const LevelScript* catalogue = LevelScript::Instance();
    if (!catalogue) return std::numeric_limits<int>::max() - 1;
    return static_cast<int>(std::min<size_t>(catalogue->levels.size(), std::numeric_limits<int>::max() - 1));
}

}  // namespace

// An empty catalogue makes CareerEnd 0; the max keeps the upper bound at 0 instead of -1.
int LevelScript::CurrentLevelId() { return PrefKeys::currentLevel.GetInRange(0, std::max(CareerEnd() - 1, 0)); }

int LevelScript::LastCurrentLevel() { return PrefKeys::LastCurrentLevel.GetInRange(0, CareerEnd()); }

void LevelScript::Awake() {
    if (!instance_ || instance_.get() == this) {
        instance_ = this;
        // The callback holds a Ref rather than a bare this, so a call after the catalogue is gone
        // reports 0 levels.
        PlayerProfile::LevelCountSource = [catalogue = instance_] { return catalogue ? catalogue->levels.size() : 0; };
    } else {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

MapScript* LevelScript::Maps() const {
    auto* maps = GetComponent<MapScript>();
    if (!maps) Debug::LogError("LevelScript: the catalogue object has no MapScript");
    return maps;
}

void LevelScript::LoadLevel(const std::string& sceneName, int id) {
    // This key also overrides a stored free ride choice, because ModeManager::FreeRideChosen is
    // false while it exists. All three keys are written before the scene change, so the scenes
    // that follow can read them.
    PrefKeys::IsOffline.Set();
    PrefKeys::currentLevel.Set(id);
    PrefKeys::NextScene.Set(sceneName);
    LoadLoadingScene();
}

void LevelScript::SetAndLoadNextLevel() {
    const int n = CurrentLevelId();
    const int count = static_cast<int>(levels.size());
    // With 40 levels, n = 39 is the last and ends the career here. An empty catalogue also ends
    // here, so levels[n + 1] below stays in range.
    if (n + 1 >= count) {
        PrefKeys::NextScene.Delete();
        LoadLoadingScene();
        Debug::Log("SE ACABO EL JJUEGOooooOOoOoO");
        return;
    }
    MapScript* maps = Maps();
    if (!maps) return;
    // The map is looked up before any key changes, so a level with an unknown map leaves the
    // stored level and scene as they were.
    const MapClass* map = maps->MapAt(levels[n + 1].map);
    if (!map) return;
    if (MusicController::Instance) MusicController::Instance->ClickSound();
    PrefKeys::currentLevel.Set(n + 1);
    PrefKeys::NextScene.Set(map->SceneName);
    LoadLoadingScene();
}

void LevelScript::CallSkipLevel() {
    if (AdsManager::instance && PlayerProfile::ShowAds) {
        // The reward may come after this catalogue is gone (the player left the level meanwhile).
        engine::Ref<LevelScript> self(this);
        AdsManager::instance->ShowRewardedAd([self] {
            if (self) self->SkipAndLoadNextLevel();
        });
        return;
    }
    SkipAndLoadNextLevel();
}

void LevelScript::SkipAndLoadNextLevel() {
    // Must come before the move to the next level, which overwrites "currentLevel".
    PrefKeys::PassedLevel.Set(PrefKeys::currentLevel.Get(), 1);
    Debug::Log("LEVEL SKIPPED");
    SetAndLoadNextLevel();
}

void LevelScript::GetLevelData() {
    for (size_t i = 0; i < levels.size(); ++i) {
        const int pos = static_cast<int>(i);
        // A level without a key gets zeros in the preferences and keeps the isPassed and stars
        // already in its entry. Later calls find the key and take the branch below, where only the
        // value 1 counts as passed.
        if (!PrefKeys::PassedLevel.Has(pos)) {
            PrefKeys::PassedLevel.Set(pos, 0);
            PrefKeys::StarsLevel.Set(pos, 0);
            continue;
        }
        levels[i].isPassed = PrefKeys::PassedLevel.Get(pos) == 1;
        levels[i].stars = PrefKeys::StarsLevel.Get(pos);
    }
}

void LevelScript::SetRandomLevelOnlineByMap(int map) {
    // The pool always holds the last pick's levels, also when that pick goes no further.
    tempLevels.clear();
    for (const LevelClass& level : levels)
        if (level.map == map) tempLevels.push_back(level);
    MapScript* maps = Maps();
    if (!maps || !maps->MapAt(map)) return;
    if (tempLevels.empty()) {
        // Keeping the old "currentLevel" under this map's name would start another map's level
        // file in this map's scene, so nothing is written.
        Debug::LogWarning("LevelScript: map " + std::to_string(map) + " (" + maps->maps[map].SceneName +
                          ") has no levels; no online level picked");
        return;
    }

    // The draw needs a pool that is not empty, which the return above ensures.
    const LevelClass& e = tempLevels[engine::Random::Range(0, static_cast<int>(tempLevels.size()))];
    const MapClass* eMap = maps->MapAt(e.map);
    if (!eMap) return;
    // Written together and last, so the level number, scene name and map index describe the same
    // map.
    PrefKeys::currentLevel.Set(e.levelID);
    PrefKeys::map.Set(eMap->SceneName);
    PrefKeys::MapId.Set(e.map);
    Debug::Log(" MAP ID " + std::to_string(e.map) + " RANDOM LEVELID " + std::to_string(e.levelID));
}
