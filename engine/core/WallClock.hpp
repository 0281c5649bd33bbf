#pragma once
// The device's wall clock, in Unix seconds: what the local notifications and the daily rewards
// count days by. Tests and tools put a clock of their own in its place.
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    /// Seconds since 1970 by the clock in place.
    static std::int64_t Now();
    /// Puts `clock` in place of the system clock; an empty function puts the system clock back.
    static void Set(std::function<std::int64_t()> clock);
};

}  // namespace engine
