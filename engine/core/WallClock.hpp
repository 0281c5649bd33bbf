#pragma once
// The device's wall clock, in Unix seconds: what the local notifications and the daily rewards
// count days by. Tests and tools put a clock of their own in its place.
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    /// The last second a clock here shows (9999-12-31 23:59:59): times read from files are kept
    /// within 0..kLatest, so that sums and differences of them cannot overflow.
    static constexpr std::int64_t kLatest = 253'402'300'799;
    /// Seconds since 1970 by the clock in place, within 0..kLatest.
    static std::int64_t Now();
    /// Puts `clock` in place of the system clock; an empty function puts the system clock back.
    static void Set(std::function<std::int64_t()> clock);
};

}  // namespace engine
