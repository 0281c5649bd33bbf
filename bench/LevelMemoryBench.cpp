// Memory of a level with many placed objects: the heap that the props of a level take, per object,
// with 1,000 and with 20,000 of them, placed as the level loader places them (copied from the
// catalogue's templates, then posed) and simulated for a step. Memory in proportion to the
// objects shows as the same bytes per object at both sizes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "scenes/LevelProps.hpp"

using namespace engine;

namespace {

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The kinds a level places, in turn: cones, parked cars, barriers, containers, tables, obstacle groups.
std::vector<const GameObject*> Kinds(const LevelElements& e) {
    std::vector<const GameObject*> kinds{e.Cone.get(), e.ParkBarrier.get(), e.forwardArrow.get()};
    for (const auto* list : {&e.propCars, &e.barrierLogo, &e.containers, &e.tables, &e.PremadeObstacles})
        for (const auto& t : *list) kinds.push_back(t.get());
    return kinds;
}

void BM_LevelMemory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        Engine e({{"Level", nullptr}});
        e.Boot(0);
        auto elements = scenes::BuildLevelElements(false);
        const std::vector<const GameObject*> kinds = Kinds(*elements);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const float spacing = 14.f;  // the longest prop, a 12 m container, stays clear of its neighbours
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>()->size = {spacing * static_cast<float>(side + 2), 1.f,
                                                     spacing * static_cast<float>(side + 2)};
        e.StepFrames(2, 0.02f);
        const size_t before = HeapInUse();
        for (int i = 0; i < count; ++i) {
            GameObject* copy = Instantiate(kinds[static_cast<size_t>(i) % kinds.size()], nullptr);
            float x = spacing * static_cast<float>(i % side - side / 2),
                  z = spacing * static_cast<float>(i / side - side / 2);
            copy->transform()->SetPositionAndRotation({x, 0.f, z}, Quaternion::identity());
        }
        e.StepFrames(1, 0.02f);  // into the physics world, one step
        bytes = static_cast<double>(HeapInUse() - before);
        state.counters["pairs"] = Physics::OverlappingPairCount();
    }
    state.counters["objects"] = count;
    state.counters["bytes/object"] = bytes / count;
}
BENCHMARK(BM_LevelMemory)->Arg(1000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
