#include "levels/LevelManager.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "levels/LevelLoader.hpp"

void LevelManager::Awake() {
    levelLoader = GetComponent<LevelLoader>();
    instance = this;
}

void LevelManager::SetCarController(engine::CarController* car, bool isEngineOn) {
    engine::Debug::Log("PELK LevelManager CAR is -> " + car->gameObject()->name);
    car->canControl = true;
    carController = car;
    car->engineRunning = isEngineOn;
}
