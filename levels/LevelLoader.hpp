#pragma once
// Prepares a driving scene for the drive that is starting: reads the level file, spawns the
// player's car and the level's objects, and runs the start routine before the player gets control.
// Also the level designers' save tool, which writes a level laid out in a scene to its file.
// Fields set in scenes/MapScenes.cpp (BuildMap).
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/AllowedCar.hpp"
#include "levels/LevelElements.hpp"
#include "levels/LevelLoaderDataJson.hpp"

class LevelManager;
class NetworkBarrier;

class LevelLoader : public engine::Behaviour {
public:
    ENGINE_COMPONENT(LevelLoader)

    /// The loader of the current driving scene; the last one created wins.
    inline static engine::Ref<LevelLoader> instance;

    bool DEVMODE = false;     ///< level-design mode: no mode manager, and the save tool may run
    bool isLoadLevel = true;  ///< in level-design mode, false saves the laid-out level instead of loading
    std::shared_ptr<LevelElements> levelProps;        ///< single-player templates
    std::shared_ptr<LevelElements> levelPropsOnline;  ///< online templates (networked barriers)
    std::shared_ptr<AllowedCar> allowedCar;           ///< source of the player's car
    std::shared_ptr<AllowedCar> allowedCars;          ///< source of the test-drive car
    int levelID = 0;                                  ///< level number; names the file the save tool writes
    float TargetTime = 0.f;                           ///< save-tool input
    bool HasTraffic = false;                          ///< save-tool input; taken from the file when a level is loaded
    int TrafficCars = 0;                              ///< save-tool input; taken from the file when a level is loaded
    /// Folder the save tool writes into. No built-in default: the level-design scene sets it.
    std::string pathToResources;
    engine::Ref<engine::Transform> levelObjects;  ///< parent of every spawned level object
    engine::Ref<engine::Transform> carParent;     ///< parent of the player's car
    LevelLoaderDataJson allLevelData;
    engine::Ref<engine::GameObject> animatorStart;      ///< start animation
    engine::Ref<engine::GameObject> ConfiguringPlayer;  ///< overlay while an online match is set up
    engine::Ref<LevelManager> levelManager;
    engine::Ref<NetworkBarrier> networkBarrier;
    int barrierCount = 0;                                ///< next networked barrier id
    engine::Ref<engine::TrafficStarter> trafficStarter;  ///< may be absent
    bool LevelLoaded = false;
    engine::Ref<engine::VehicleCamera> CarCamera;  ///< the chase camera
    engine::Ref<engine::VehicleSceneManager> sceneManager;

    void Awake() override;

    void LoadLevelOffline();
    void LoadLevelOnline(int levelid);
    void LoadFreeRide();
    /// Shows the start animation after 0.2 s and gives the player's car control 3 s later.
    engine::Routine WaitTillStart(bool IsOnline);
    /// UI action: fade out and go back to the garage.
    void ReturnToGarage();
    /// Reads the file of "currentLevel" and returns the online opponent's start position.
    engine::Vector3 GetOpponentPos();
    /// Writes the level laid out under levelObjects and carParent to pathToResources.
    void SaveLevel();

    /// "Levels/Level N", the resource path of a level file.
    static std::string LevelPath(int level);
};
