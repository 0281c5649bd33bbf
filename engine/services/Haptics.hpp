#pragma once
// The device's haptic pulses. Nothing vibrates here; every pulse is recorded.
#include <vector>

namespace engine {

enum class HapticPulse { Selection, HeavyImpact };

class Haptics {
public:
    /// The light tick of a selection change (button clicks).
    static void Selection();
    /// A strong single pulse.
    static void HeavyImpact();
    /// The pulses given since the last Clear (the latest 1024), oldest first.
    static const std::vector<HapticPulse>& Pulses();
    static void Clear();
};

}  // namespace engine
