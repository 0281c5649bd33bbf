// Encoding and decoding one car-look state (NetworkCustomize's CarState) in the networking
// library's encoding: the record each online car sends once and every late joiner receives with
// the car. Goal: at most 1 us each way, so that a
// room full of cars costs nothing a frame would notice.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/net/NetCodec.hpp"
#include "online/NetworkCustomize.hpp"

using namespace engine;
using namespace engine::net;

namespace {

// A look that carries every field, a plate text included.
CarState Look() {
    CarState s;
    s.CanHaveSpoiler = true;
    s.DefaultTire = 3;
    s.DefaultColor = {0.8f, 0.1f, 0.1f, 1.f};
    s.Smoothness = 0.6f;
    s.plateType = 1;
    s.plateText = std::string("QM 2027");
    s.SpoilerID = 2;
    s.TyreColor = {0.2f, 0.2f, 0.2f, 1.f};
    s.TintColor = {0.1f, 0.1f, 0.15f, 1.f};
    return s;
}

// The time column is the figure; the label says what it must stay under.
constexpr const char* kGoal = "goal: at most 1000 ns";

void BM_EncodeCarLook(benchmark::State& state) {
    const CarState look = Look();
    NetWriter w;
    for (auto _ : state) {
        w.Clear();
        NetWrite(w, look);
        benchmark::DoNotOptimize(w.bytes().data());
    }
    state.counters["bytes"] = static_cast<double>(w.size());
    state.SetLabel(kGoal);
}

void BM_DecodeCarLook(benchmark::State& state) {
    NetWriter w;
    NetWrite(w, Look());
    for (auto _ : state) {
        NetReader r(w.bytes());
        CarState look;
        NetRead(r, look);
        if (!r.ok() || !r.atEnd()) state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(look);
    }
    state.SetLabel(kGoal);
}

}  // namespace

BENCHMARK(BM_EncodeCarLook)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodeCarLook)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
