/*
 * Keeps the pulses in one static list; Pulses returns a reference to it, so later pulses and Clear
 * change what the caller sees.
 */
#include "engine/services/Haptics.hpp"

namespace engine {
namespace {
std::vector<HapticPulse>& Record() {
    static std::vector<HapticPulse> pulses;
    return pulses;
}

void Give(HapticPulse p) {
    auto& r = Record();
    if (r.size() >= 1024) r.erase(r.begin());  // a long session keeps only the latest
    r.push_back(p);
}
}  // namespace

void Haptics::Selection() { Give(HapticPulse::Selection); }
void Haptics::HeavyImpact() { Give(HapticPulse::HeavyImpact); }
const std::vector<HapticPulse>& Haptics::Pulses() { return Record(); }
void Haptics::Clear() { Record().clear(); }

}  // namespace engine
