// The progress file of a well-filled profile (40 owned cars): encode and decode in memory, a save
// without the flush against the bare atomic write of the same bytes, and save and load as played.
// Each figure is printed beside its goal: decode and encode at most 1/30 of the platform
// serializer's 593 us on the same file, a save at most 1.5 times the bare write.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/AllocationCount.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PlayerProgressFile.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/FileIO.hpp"

namespace {

constexpr double kPlatformSerializerUs = 593.0;
// 593 / 30, about 19.8 us.
constexpr double kCodecGoalUs = kPlatformSerializerUs / 30.0;
constexpr double kSaveGoalRatio = 1.5;

// The profile is static state that all the benchmarks here share, so it is filled once per
// process, by whichever of them runs first. The data path is set before any save or load, which
// keeps the files in a folder of their own under the temporary directory.
void FillProfile() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "qm-profile-bench").string());
    PlayerProfile::PlayerCoins = 123456;
    PlayerProfile::Exp = 640;
    PlayerProfile::Level = 17;
    // The cars differ in colour and plate: id 13 gets BodyR 0.3 and the plate "QM 1013".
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

PlayerProgressFile::Values ProfileValues() {
    FillProfile();
    PlayerProgressFile::Values v;
    // Each field pairs a member pointer into Values with a pointer to the profile's variable, so a
    // field added to that list is copied here without a change.
    ForEachProgressField([&](const auto& field) { v.*field.value = *field.profile; });
    return v;
}

// Allocations per iteration since `before`.
void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_Encode(benchmark::State& state) {
    const auto values = ProfileValues();
    // Read after the values are built, so that only the encoding is counted.
    const long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerProgressFile::Encode(values));
    CountAllocations(state, before);
    state.counters["goal_us"] = kCodecGoalUs;
}

void BM_Decode(benchmark::State& state) {
    const std::string bytes = PlayerProgressFile::Encode(ProfileValues());
    const long before = g_allocations.load();
    for (auto _ : state) {
        // A fresh Values for each pass, so that no decode can reuse what the last one allocated.
        PlayerProgressFile::Values v;
        benchmark::DoNotOptimize(PlayerProgressFile::Decode(bytes, v));
    }
    CountAllocations(state, before);
    state.counters["goal_us"] = kCodecGoalUs;
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// Saves and bare writes of the same bytes, side by side in one folder, each timed alone.
void BM_SaveWithoutFlushAgainstBareWrite(benchmark::State& state) {
    FillProfile();
    // The switch outlives this benchmark: unless it is turned on again after the loop, BM_Save
    // would be timed without the flush too.
    engine::SetAtomicWriteFlush(false);
    PlayerProfile::Load();
    // Encoded after Load, from the profile as it then stands; the second FillProfile inside does
    // nothing, so the loaded values are kept.
    const std::string bytes = PlayerProgressFile::Encode(ProfileValues());
    // A file of its own beside the real one: the same folder for both writes, and neither replaces
    // the other's file.
    const std::string bare = PlayerProfile::FilePath() + ".bare";
    using Clock = std::chrono::steady_clock;
    Clock::duration saving{}, writing{};
    // Saves and bare writes alternate, so a disk that slows down during the run weighs on both
    // sums alike. t1 ends the one span and starts the other.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlayerProfile::Save());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(engine::WriteFileAtomically(bare, bytes));
        const auto t2 = Clock::now();
        saving += t1 - t0;
        writing += t2 - t1;
    }
    engine::SetAtomicWriteFlush(true);
    const double n = static_cast<double>(state.iterations());
    const double saveUs = std::chrono::duration<double, std::micro>(saving).count() / n;
    const double writeUs = std::chrono::duration<double, std::micro>(writing).count() / n;
    state.counters["save_us"] = saveUs;
    state.counters["bare_write_us"] = writeUs;
    // A save of 300 us beside a bare write of 200 us gives 1.5, just at the goal.
    state.counters["ratio"] = saveUs / writeUs;
    state.counters["goal_ratio"] = kSaveGoalRatio;
}

// Times the save with the flush on, as the benchmark before it leaves the switch.
void BM_Save(benchmark::State& state) {
    FillProfile();
    PlayerProfile::Load();
    const long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerProfile::Save());
    CountAllocations(state, before);
}

void BM_Load(benchmark::State& state) {
    FillProfile();
    // Written first, so that there is a file to load even when this benchmark is run alone.
    PlayerProfile::Save();
    const long before = g_allocations.load();
    for (auto _ : state) {
        PlayerProfile::Load();
        benchmark::DoNotOptimize(PlayerProfile::CarCustomizationData.size());
    }
    CountAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);
// The time column of this one covers a save and a bare write together; the counters hold the
// separate figures.
BENCHMARK(BM_SaveWithoutFlushAgainstBareWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
