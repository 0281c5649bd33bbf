// Encoding and decoding one car-look state in the networking library's encoding: the record each
// online car sends once and every late joiner receives with the car. The record here holds the
// eleven fields of the game's car look in their wire order. Goal: at most 1 us each way, so that a
// room full of cars costs nothing a frame would notice.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/net/NetCodec.hpp"

using namespace engine;
using namespace engine::net;

namespace {

struct CarLook {
    bool CanHaveSpoiler = true;
    int32_t DefaultTire = 3;
    Color DefaultColor{0.8f, 0.1f, 0.1f, 1.f};
    float Smoothness = 0.6f;
    int32_t driverSkin = 0;
    int32_t plateType = 1;
    std::optional<std::string> plateText = std::string("QM 2027");
    int32_t SpoilerID = 2;
    int32_t TyreID = 0;
    Color TyreColor{0.2f, 0.2f, 0.2f, 1.f};
    Color TintColor{0.1f, 0.1f, 0.15f, 1.f};
};

void Write(NetWriter& w, const CarLook& s) {
    NetWrite(w, s.CanHaveSpoiler);
    NetWrite(w, s.DefaultTire);
    NetWrite(w, s.DefaultColor);
    NetWrite(w, s.Smoothness);
    NetWrite(w, s.driverSkin);
    NetWrite(w, s.plateType);
    NetWrite(w, s.plateText);
    NetWrite(w, s.SpoilerID);
    NetWrite(w, s.TyreID);
    NetWrite(w, s.TyreColor);
    NetWrite(w, s.TintColor);
}

void Read(NetReader& r, CarLook& s) {
    NetRead(r, s.CanHaveSpoiler);
    NetRead(r, s.DefaultTire);
    NetRead(r, s.DefaultColor);
    NetRead(r, s.Smoothness);
    NetRead(r, s.driverSkin);
    NetRead(r, s.plateType);
    NetRead(r, s.plateText);
    NetRead(r, s.SpoilerID);
    NetRead(r, s.TyreID);
    NetRead(r, s.TyreColor);
    NetRead(r, s.TintColor);
}

// The time column is the figure; the label says what it must stay under.
constexpr const char* kGoal = "goal: at most 1000 ns";

void BM_EncodeCarLook(benchmark::State& state) {
    const CarLook look;
    NetWriter w;
    for (auto _ : state) {
        w.Clear();
        Write(w, look);
        benchmark::DoNotOptimize(w.bytes().data());
    }
    state.counters["bytes"] = static_cast<double>(w.size());
    state.SetLabel(kGoal);
}

void BM_DecodeCarLook(benchmark::State& state) {
    NetWriter w;
    Write(w, CarLook{});
    for (auto _ : state) {
        NetReader r(w.bytes());
        CarLook look;
        Read(r, look);
        if (!r.ok() || !r.atEnd()) state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(look);
    }
    state.SetLabel(kGoal);
}

}  // namespace

BENCHMARK(BM_EncodeCarLook)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodeCarLook)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
