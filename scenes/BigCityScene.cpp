#include "scenes/BigCityScene.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkStartPosition.hpp"
#include "engine/render/Material.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/vehicle/PoliceSiren.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/AllowedCar.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/ModeManager.hpp"
#include "levels/PoliceChaseTrigger.hpp"
#include "scenes/MapNames.hpp"
#include "scenes/MapPropTemplates.hpp"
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

// On the middle of the streets between the blocks (blocks every 50 m, 20 m streets), between two
// junctions, clear of one another.
constexpr Pose kSpawnPoints[] = {
    {{25.f, kCarY, -60.f}, 0.f},
    {{-25.f, kCarY, 60.f}, 180.f},
    {{110.f, kCarY, 25.f}, 270.f},
    {{-110.f, kCarY, -25.f}, 90.f},
};
// Where the players of an online free ride start, one after another: two to each street along
// the square, so that they ride together from the start.
constexpr Pose kFreeRideStarts[] = {
    {{25.f, kCarY, -6.f}, 0.f},   {{-25.f, kCarY, 6.f}, 180.f}, {{6.f, kCarY, -25.f}, 90.f},
    {{-6.f, kCarY, 25.f}, 270.f}, {{25.f, kCarY, 6.f}, 0.f},    {{-25.f, kCarY, -6.f}, 180.f},
};
// The open square in the middle of the city.
constexpr Pose kMainCar{{0.f, kCarY, -10.f}, 0.f};

// Blocks of 30 m every 50 m, so the streets between them are 20 m wide; the middle block is the
// square, and the ring of blocks around it holds a park.
constexpr int kBlocks = 3;  // blocks on each side of the square
constexpr float kPitch = 50.f, kBlock = 30.f;

void BuildCity() {
    GameObject* city = GameObject::Create("City");
    Transform* root = city->transform();
    const auto buildings = MakeMaterial("BigCity Buildings", {0.6f, 0.58f, 0.55f});
    const auto towers = MakeMaterial("BigCity Towers", {0.45f, 0.5f, 0.58f});
    const auto grass = MakeMaterial("BigCity Park", {0.25f, 0.5f, 0.22f});
    const auto walks = MakeMaterial("BigCity Sidewalks", {0.5f, 0.5f, 0.5f});
    for (int i = -kBlocks; i <= kBlocks; ++i) {
        for (int j = -kBlocks; j <= kBlocks; ++j) {
            const float x = i * kPitch, z = j * kPitch;
            const std::string name = "Block " + std::to_string(i) + "," + std::to_string(j);
            if (i == 0 && j == 0) continue;  // the square
            // A flat sidewalk slab under every block; it is drawn only, so cars never hop on kerbs.
            AddBox(root, name + " Sidewalk", {x, 0.01f, z}, {kBlock + 3.f, 0.02f, kBlock + 3.f}, walks, false);
            if (i == 1 && j == 1) {
                AddBox(root, name + " Park", {x, 0.02f, z}, {kBlock, 0.02f, kBlock}, grass, false);
                continue;
            }
            // Taller towers towards the middle, lower houses at the edge.
            const int ring = std::max(std::abs(i), std::abs(j));
            const float height =
                30.f - 7.f * static_cast<float>(ring) + static_cast<float>((i * 7 + j * 13 + 40) % 4) * 2.f;
            AddBox(root, name, {x, height / 2.f, z}, {kBlock, height, kBlock}, ring == 1 ? towers : buildings);
        }
    }
}

// A police car 20 m ahead of each spawn point, in its lane and clear of the junctions, so that every
// test drive can meet one: at the first and third the car makes way for a chasing car, at the
// others it gives chase itself.
constexpr float kPoliceAhead = 20.f;

void PlacePoliceCars(TrafficStarter* traffic) {
    auto templates = Assets::Get<MapPropTemplates>(kMapPropTemplatesAsset);
    GameObject* police = GameObject::Create("Police");
    int n = 0;
    for (const Pose& p : kSpawnPoints) {
        const Quaternion facing = Quaternion::Euler({0.f, p.yaw, 0.f});
        GameObject* car = GameObject::Create("PoliceCar " + std::to_string(n), police->transform());
        car->transform()->SetPositionAndRotation(p.position + facing * Vector3::forward() * kPoliceAhead, facing);
        MakePoliceCar(car);
        auto* trigger = car->AddComponent<PoliceChaseTrigger>();
        trigger->policeSiren = car->GetComponent<PoliceSiren>();
        trigger->MustSpawn = n % 2 == 0;
        // A car that chases itself finds its own driver.
        if (trigger->MustSpawn && templates && templates->policeChaseCar)
            trigger->PoliceCar = templates->policeChaseCar->GetComponent<AICarController>();
        if (traffic) traffic->vehicles.push_back(car);
        ++n;
    }
}

}  // namespace

void BuildBigCity(Scene&) {
    LevelLoader* loader = BuildMap(kMapBigCity);
    BuildCity();

    PlacePoliceCars(loader->trafficStarter.get());

    GameObject* spawns = GameObject::Create("SpawnPoints");
    std::vector<Ref<GameObject>> points;
    int n = 0;
    for (const Pose& p : kSpawnPoints)
        points.push_back(
            AddNode(spawns->transform(), "SpawnPoint " + std::to_string(n++), p.position, {0.f, p.yaw, 0.f}));
    GameObject* starts = GameObject::Create("FreeRideStarts");
    n = 0;
    for (const Pose& p : kFreeRideStarts)
        AddNode(starts->transform(), "Start " + std::to_string(n++), p.position, {0.f, p.yaw, 0.f})
            ->AddComponent<net::NetworkStartPosition>();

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
