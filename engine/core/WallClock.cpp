#include "engine/core/WallClock.hpp"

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
    if (Clock()) return Clock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void WallClock::Set(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

}  // namespace engine
