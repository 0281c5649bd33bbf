#pragma once
// The engine's seedable random source; one stream for the whole game so that a seed replays a run.
#include <cstdint>

namespace engine {

class Random {
public:
    /// Restarts the stream from a seed.
    static void InitState(uint32_t seed);
    /// Uniform int in [minInclusive, maxExclusive); returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
};

}  // namespace engine
