// One driving frame of the test drive in "BigCity": the player's car driving down its street with
// the fifteen traffic cars of a test drive around it, their lights and the junctions' lights.
// Goal: at most 1/100 of a 60 fps frame (167 us) on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/AllocationCount.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/vehicle/CarController.hpp"
#include "levels/ModeManager.hpp"
#include "online/TrafficStarterAdditions.hpp"
#include "scenes/LevelScenes.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kGoalUs = 1e6 / 60.0 / 100.0;

struct City {
    std::unique_ptr<Engine> engine;
    Ref<CarController> player;
    Ref<TrafficStarterAdditions> traffic;
    Vector3 start;
    Quaternion facing;
};

std::unique_ptr<City> OpenTestDrive() {
    Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "qm-traffic-bench").string());
    PlayerPrefs::DeleteAll();
    Resources::SetContentRoot(QM_CONTENT_DIR);
    PrefKeys::PassedLevel.Set(0, 1);
    PrefKeys::IsOffline.Set();
    PrefKeys::IsTestCar.Set(1);
    Random::InitState(11);
    auto city = std::make_unique<City>();
    std::vector<SceneInfo> list{{"ScreenLoader", nullptr}};
    for (auto& s : scenes::MapScenes()) list.push_back(std::move(s));
    city->engine = std::make_unique<Engine>(std::move(list));
    scenes::RegisterLevelAssets();
    for (size_t i = 0; i < city->engine->buildList().size(); ++i)
        if (city->engine->buildList()[i].name == "BigCity") city->engine->Boot(static_cast<int>(i));
    city->engine->StepFrames(1, kFrame);
    auto* modes = FindObjectOfType<ModeManager>();
    modes->timerLimit = 1e9f;  // the test drive never ends while measured
    city->player = modes->newUserCar->GetComponent<CarController>();
    city->traffic = FindObjectOfType<TrafficStarterAdditions>();
    city->start = city->player->transform()->position();
    city->facing = city->player->transform()->rotation();
    // The parked police cars ahead of the spawn points would start a chase.
    if (GameObject* police = GameObject::Find("Police")) Destroy(police);
    city->player->externalController = true;
    city->player->throttleInput = 0.35f;
    city->engine->StepSeconds(20.f, kFrame);  // every car placed and under way
    return city;
}

void BM_CityDrivingFrame(benchmark::State& state) {
    LogCapture quiet;
    auto city = OpenTestDrive();
    int frames = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        city->engine->Step(kFrame);
        if (++frames % 300 == 0) {
            // Back to the start of its street before it reaches the next junction's traffic.
            state.PauseTiming();
            city->player->transform()->SetPositionAndRotation(city->start, city->facing);
            state.ResumeTiming();
        }
    }
    state.counters["traffic_cars"] = city->traffic->placedCarCount();
    state.counters["goal_us"] = kGoalUs;
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CityDrivingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
