#include "scenes/BigCityScene.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/AllowedCar.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/ModeManager.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapScenes.hpp"
#include "scenes/SceneBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

// Cars stand a little above the street and settle on their suspension.
constexpr float kCarY = 0.6f;

struct Pose {
    Vector3 position;
    float yaw;
};

// On the streets between the blocks (blocks every 50 m, 20 m streets), clear of one another.
constexpr Pose kSpawnPoints[] = {
    {{25.f, kCarY, -60.f}, 0.f},
    {{-25.f, kCarY, 60.f}, 180.f},
    {{75.f, kCarY, 25.f}, 270.f},
    {{-75.f, kCarY, -25.f}, 90.f},
};
// The open square in the middle of the city.
constexpr Pose kMainCar{{0.f, kCarY, -10.f}, 0.f};

}  // namespace

void BuildBigCity(Scene&) {
    LevelLoader* loader = BuildMap(kMapBigCity);

    GameObject* spawns = GameObject::Create("SpawnPoints");
    std::vector<Ref<GameObject>> points;
    int n = 0;
    for (const Pose& p : kSpawnPoints)
        points.push_back(AddNode(spawns->transform(), "SpawnPoint " + std::to_string(n++), p.position, {0.f, p.yaw, 0.f}));

    // The car that stands on the square; the test drive replaces it, free ride clears it with the
    // loader's car parent.
    GameObject* mainCar = nullptr;
    if (loader->allowedCars && !loader->allowedCars->cars.empty() && loader->allowedCars->cars[0].car) {
        mainCar = Instantiate(loader->allowedCars->cars[0].car.get(), kMainCar.position,
                              Quaternion::Euler({0.f, kMainCar.yaw, 0.f}), loader->carParent.get());
        mainCar->name = "MainCar";
    } else {
        Debug::LogError("BigCity: the car catalogue has no car to place on the square");
    }

    GameObject* canvas = loader->sceneManager && loader->sceneManager->activePlayerCanvas
                             ? loader->sceneManager->activePlayerCanvas->gameObject()
                             : nullptr;
    if (!canvas) {
        Debug::LogError("BigCity: the map has no player canvas for the driving modes");
        return;
    }
    auto* modes = canvas->GetComponent<ModeManager>();
    if (!modes) {
        Debug::LogError("BigCity: the player canvas has no ModeManager");
        return;
    }
    modes->timerLimit = kTestDriveSeconds;
    modes->SpawnPoints = std::move(points);
    modes->MainCar = mainCar;
}

}  // namespace scenes
