// One frame of a running parking level: the player's car standing inside the spot, so that the
// spot tests the car's four corners on every physics step, beside the same level with the car
// driving outside the spot. A third benchmark times the corner test alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/PrefKeys.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/CarControllerAdditions.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "levels/ParkingTarget.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
const Vector3 kSpot{40.f, 0.f, 50.f};

// Counts the physics step's reports, so that the result shows whether the test ran every step.
struct CountingTarget : ParkingTarget {
    ENGINE_COMPONENT(CountingTarget)
    long stays = 0;
    void OnTriggerStay(Collider* other) override {
        ++stays;
        ParkingTarget::OnTriggerStay(other);
    }
};

struct Level {
    std::unique_ptr<Engine> engine;
    Ref<CarControllerAdditions> car;
    Ref<BoxCollider> body;
    Ref<CountingTarget> spot;
};

GameObject* Child(GameObject* parent, const char* name, Vector3 local = {}) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->transform()->localPosition = local;
    return g;
}

void Build(Level& level, Vector3 carPosition) {
    auto* manager = GameObject::Create("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
    manager->activePlayerCanvas = GameObject::Create("PlayerCanvas")->AddComponent<VehicleDashboard>();
    GameObject::Create("Canvas")->AddComponent<CanvasManager>();
    GameObject* rules = GameObject::Create("LevelManager");
    rules->AddComponent<LevelManager>()->pressToParkGuide = GameObject::Create("PressToPark");
    rules->AddComponent<LevelLoader>()->sceneManager = manager;

    GameObject* car = GameObject::Create("PlayerCar");
    car->layer = 8;
    // Held in place without a ground under it: no gravity, nothing pushing.
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    level.car = car->AddComponent<CarControllerAdditions>();
    GameObject* body = Child(car, "Body", {0.f, 0.6f, 0.f});
    body->tag = "Player";
    body->layer = 8;
    level.body = body->AddComponent<BoxCollider>();
    level.body->size = {2.f, 1.f, 4.f};
    GameObject* dims = Child(car, "Dimensions");
    const Vector3 corners[4] = {{1, 0, 2}, {-1, 0, 2}, {1, 0, -2}, {-1, 0, -2}};
    for (const Vector3& c : corners) Child(dims, "Corner", c);
    car->transform()->SetPosition(carPosition);

    GameObject* spot = GameObject::Create("ParkingTarget");
    spot->tag = "ParkingTarget";
    spot->transform()->SetPosition(kSpot);
    auto* box = spot->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = {0.f, 1.f, 0.f};
    box->size = {3.4f, 2.f, 6.5f};
    level.spot = spot->AddComponent<CountingTarget>();
    auto* line = spot->AddComponent<LineRenderer>();
    line->SetSharedMaterial(MakeMaterial("SpotLine"));
    level.spot->targetLine = line;
    auto* surface = Child(spot, "BgSurface")->AddComponent<MeshRenderer>();
    surface->SetSharedMaterial(MakeMaterial("SpotSurface"));
    level.spot->BgSurface = surface;
    level.spot->triggerSensibility = {0.3f, 0.5f};
    for (int i = 0; i < 4; ++i) level.spot->dimensionsTransform[i] = Child(spot, "Marker")->transform();
}

std::unique_ptr<Level> OpenLevel(Vector3 carPosition) {
    Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "qm-parking-bench").string());
    PlayerPrefs::DeleteAll();
    PrefKeys::IsOffline.Set();
    PrefKeys::IsTestCar.Set(0);       // keeps the loader from reading a level file
    PrefKeys::PassedLevel.Set(0, 1);  // no first-level control choice stopping the time
    auto level = std::make_unique<Level>();
    Level* l = level.get();
    level->engine =
        std::make_unique<Engine>(std::vector<SceneInfo>{{"Map", [l, carPosition](Scene&) { Build(*l, carPosition); }}});
    level->engine->Boot(0);
    VehicleSceneManager::Instance()->RegisterPlayer(level->car.get());
    LevelManager::instance->SetCarController(level->car.get(), true);
    LevelManager::instance->IsOfflineGame = true;
    LevelLoader::instance->LevelLoaded = true;
    LevelLoader::instance->allLevelData.timer = 1e5f;  // never times out while measured
    level->engine->StepFrames(5, kFrame);
    return level;
}

void RunFrames(benchmark::State& state, Level& level) {
    const long staysBefore = level.spot->stays;
    for (auto _ : state) level.engine->Step(kFrame);
    state.counters["stays/frame"] =
        benchmark::Counter(static_cast<double>(level.spot->stays - staysBefore), benchmark::Counter::kAvgIterations);
}

void BM_DrivingFrame(benchmark::State& state) {
    LogCapture quiet;
    auto level = OpenLevel(kSpot + Vector3{0.f, 0.f, -30.f});
    RunFrames(state, *level);
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

void BM_ParkingFrame(benchmark::State& state) {
    LogCapture quiet;
    auto level = OpenLevel(kSpot);
    RunFrames(state, *level);
    state.counters["parked"] = LevelManager::instance->isParked ? 1 : 0;
}
BENCHMARK(BM_ParkingFrame)->Unit(benchmark::kMicrosecond);

// The corner test of one physics step on its own, as the physics step hands it to the spot.
void BM_TriggerStayTest(benchmark::State& state) {
    LogCapture quiet;
    auto level = OpenLevel(kSpot);
    for (auto _ : state) level->spot->OnTriggerStay(level->body.get());
    state.counters["parked"] = LevelManager::instance->isParked ? 1 : 0;
}
BENCHMARK(BM_TriggerStayTest)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
