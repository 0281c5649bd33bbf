// One frame of a scene with 1,000 updating behaviours and 100 routines waiting.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.hpp"
#include "engine/core/Engine.hpp"

using namespace engine;

namespace {

// Update does next to nothing, so the frame time is mostly the engine's cost of calling 1,000
// behaviours.
struct Spinner : Behaviour {
    ENGINE_COMPONENT(Spinner)
    float angle = 0.f;
    void Update() override { angle += 1.f; }
};

// The routine never ends, so all 100 stay waiting; at 1/60 s a step each wakes about once in 60
// frames.
struct Waiter : Behaviour {
    ENGINE_COMPONENT(Waiter)
    Routine Wait() {
        for (;;) co_await WaitForSeconds{1.f};
    }
    void Start() override { StartCoroutine(Wait()); }
};

void BM_Frame(benchmark::State& state) {
    Engine e({{"Bench", [](Scene&) {
                   for (int i = 0; i < 1000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
                   for (int i = 0; i < 100; ++i) GameObject::Create("w")->AddComponent<Waiter>();
               }}});
    e.Boot(0);
    // Frames before the count begins, so that starting the scene is not charged to the timed
    // frames.
    e.StepFrames(5, 1.f / 60.f);
    const long before = g_allocations.load();
    for (auto _ : state) e.Step(1.f / 60.f);
    state.counters["routines"] = static_cast<double>(e.routineCount());
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
