/*
 * Draws every number from one Mersenne Twister that starts from a fixed seed until InitState
 * reseeds it. Each draw advances the shared stream, so the order of calls decides who gets which
 * value.
 */
#include "engine/core/Random.hpp"

#include <random>

namespace engine {
namespace {
std::mt19937& Stream() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Stream().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw uniform and the same on every standard library.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290; the six raw values from there up are redrawn.
    uint64_t r;
    do r = Stream()();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>(Stream()() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
