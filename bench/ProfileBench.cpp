// Save and Load of a well-filled profile (40 owned cars), with and without the flush to disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/PlayerProfile.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/FileIO.hpp"

namespace {

void FillProfile() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Application::SetPersistentDataPath(
        (std::filesystem::temp_directory_path() / "qm-profile-bench").string());
    PlayerProfile::PlayerCoins = 123456;
    PlayerProfile::Exp = 640;
    PlayerProfile::Level = 17;
    for (int id = 0; id < 40; ++id) {
        auto car = std::make_shared<PlayerProfile::CarCustomization>();
        car->BodyR = 0.1f * static_cast<float>(id % 10);
        car->OwnedTires = {0, 2, 3, 5, 7, 8};
        car->OwnedSpoilers = {0, 1, 4, 6};
        car->LastTires = 5;
        car->LastSpoiler = 4;
        car->PlateText = "QM " + std::to_string(1000 + id);
        PlayerProfile::CarCustomizationData[id] = car;
    }
}

void BM_Save(benchmark::State& state) {
    FillProfile();
    engine::SetAtomicWriteFlush(state.range(0) != 0);
    PlayerProfile::Save();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerProfile::Save());
    engine::SetAtomicWriteFlush(true);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(PlayerProfile::FilePath()));
}

void BM_Load(benchmark::State& state) {
    FillProfile();
    engine::SetAtomicWriteFlush(state.range(0) != 0);
    PlayerProfile::Save();
    for (auto _ : state) {
        PlayerProfile::Load();
        benchmark::DoNotOptimize(PlayerProfile::CarCustomizationData.size());
    }
    engine::SetAtomicWriteFlush(true);
}

}  // namespace

BENCHMARK(BM_Save)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
