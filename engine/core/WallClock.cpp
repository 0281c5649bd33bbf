/*
 * Gives the time from a replaceable clock function, or from the system clock while none is set.
 */
#include "engine/core/WallClock.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

namespace {

std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t WallClock::Now() {
    const std::int64_t now =
        Clock() ? Clock()()
                : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // A replacement clock is clamped too, so callers can rely on the range whatever it returns.
    return std::clamp<std::int64_t>(now, 0, kLatest);
}

void WallClock::Set(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

}  // namespace engine
