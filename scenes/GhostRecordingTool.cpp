/*
 * Adds ghost recording to the game's scenes without changing how they are built: the build
 * functions of three maps are wrapped so that each also creates a mount, which waits for the
 * player's car and fits it with the recorder. A second, separate function writes the preferences
 * that select the level. The recorder takes its level from those preferences at the moment the car
 * is found, so they have to be written before then.
 */
#include "scenes/GhostRecordingTool.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/GhostMovementRecorder.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/LevelLayouts.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/UiBuild.hpp"

namespace scenes {

namespace {

// Puts the recorder on the player's car as soon as the level has spawned it.
class GhostRecorderMount : public engine::Behaviour {
public:
    ENGINE_COMPONENT(GhostRecorderMount)
    std::string folder;
    engine::Ref<engine::GameObject> sign;
    engine::Ref<engine::Text> time;

    void Update() override {
        // Runs every frame until there is an active car, because the mount is made while the scene
        // is being built and the car may come later.
        auto* kit = engine::VehicleSceneManager::Instance();
        engine::CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
        if (!car) return;
        auto* recorder = car->gameObject()->AddComponent<GhostMovementRecorder>();
        recorder->levelID = PrefKeys::currentLevel.Get();
        recorder->pathToResources = folder;
        recorder->recordingObj = sign;
        recorder->timeText = time;
        // Ends the polling; without it each further frame would add another recorder to the car.
        SetEnabled(false);
    }
};

void MountRecorder(const std::string& folder) {
    engine::GameObject* hud = engine::GameObject::Find("LevelCanvas");
    auto* mount = engine::GameObject::Create("GhostRecorder")->AddComponent<GhostRecorderMount>();
    mount->folder = folder;
    // With no HUD canvas the recorder is still mounted, but its sign and time text stay null.
    if (!hud) return;
    engine::GameObject* panel = engine::GameObject::Create("GhostRecording", hud->transform());
    mount->time = ui::Label(panel->transform(), "Time", "0");
    mount->sign = ui::Label(panel->transform(), "Recording", "REC")->gameObject();
    mount->sign->SetActive(false);
}

}  // namespace

std::vector<engine::SceneInfo> GhostRecordingBuildList(const std::string& folder) {
    std::vector<engine::SceneInfo> list = GameBuildList();
    for (engine::SceneInfo& s : list) {
        if (s.name != kMapParkingLot && s.name != kMapHarbour && s.name != kMapDowntown) continue;
        // The old build function is copied into the lambda before s.build is replaced, so the new
        // function can still call it after this list is gone. The map has to be built first, since
        // MountRecorder looks up "LevelCanvas" by name.
        s.build = [build = s.build, folder](engine::Scene& scene) {
            build(scene);
            MountRecorder(folder);
        };
    }
    return list;
}

void PrepareGhostRecording(int level) {
    for (const LevelLayout& l : LevelLayouts()) {
        // A level that has no layout matches nothing and leaves the preferences as they were.
        if (l.levelID != level) continue;
        PrefKeys::IsOffline.Set();
        PrefKeys::currentLevel.Set(level);
        PrefKeys::NextScene.Set(l.map);
        PrefKeys::PassedLevel.Set(0, 1);
    }
}

}  // namespace scenes
