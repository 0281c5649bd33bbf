#pragma once
// The rules of a parking level. Only what the level loader calls so far; it shares its object with
// the loader and is created first.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/vehicle/CarController.hpp"

class LevelLoader;

class LevelManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(LevelManager)

    /// The rules of the current scene, set when they are created.
    inline static engine::Ref<LevelManager> instance;

    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<engine::CarController> carController;
    float timer = 0.f;          ///< seconds left
    bool IsOfflineGame = false; ///< a single-player level is running
    bool finished = false;      ///< the level has ended (won, lost, or decided online)
    float percent = 0.f;        ///< park accuracy of the last report, 0..100
    engine::Ref<engine::GameObject> pressToParkGuide;
    int TempCoins = 0;          ///< coin award of the finished level
    int TempXP = 0;             ///< XP award of the finished level

    void Awake() override;
    /// Takes the player's car: gives it control and sets its engine running or not.
    void SetCarController(engine::CarController* car, bool isEngineOn);
};
