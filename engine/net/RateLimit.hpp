#pragma once
// A token bucket: `rate` calls a second on average, `burst` at once. A server keeps one per
// sender and per kind of call, so that a flooding peer is cut down to what a player can send.
#include <algorithm>

namespace engine::net {

struct RateLimit {
    RateLimit() = default;
    RateLimit(float rate_, float burst_) : rate(rate_), burst(burst_) {}
    float rate = 1.f;   ///< tokens added per second
    float burst = 1.f;  ///< most tokens held

    /// Takes a token at time `now` (seconds); false when none is left.
    bool Take(float now) {
        if (at_ < 0.f) tokens_ = burst;
        else tokens_ = std::min(burst, tokens_ + std::max(0.f, now - at_) * rate);
        at_ = now;
        if (tokens_ < 1.f) return false;
        tokens_ -= 1.f;
        return true;
    }

private:
    float tokens_ = 0.f;
    float at_ = -1.f;
};

}  // namespace engine::net
