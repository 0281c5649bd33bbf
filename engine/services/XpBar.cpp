/*
 * Keeps a clamped XP total and derives the whole record from it on each request, so no level is
 * stored that could go stale.
 */
#include "engine/services/XpBar.hpp"

#include <algorithm>

namespace engine {

XPData XpReceiver::GetXPData() const {
    XPData d;
    d.maxLevel = std::max(1, maxLevel);
    d.maxXP = (d.maxLevel - 1) * kXpPerLevel;
    d.currentXP = std::min(xp_, d.maxXP);
    // At 250 XP: level 3, 50 acquired, progress 0.5.
    d.level = std::min(d.currentXP / kXpPerLevel + 1, d.maxLevel);
    d.previouslyRequiredXP = (d.level - 1) * kXpPerLevel;
    d.requiredXP = d.level * kXpPerLevel;
    d.acquiredXP = d.currentXP - d.previouslyRequiredXP;
    d.progress = d.level >= d.maxLevel ? 1.f : static_cast<float>(d.acquiredXP) / kXpPerLevel;
    d.progressOverall = d.maxXP > 0 ? static_cast<float>(d.currentXP) / static_cast<float>(d.maxXP) : 1.f;
    return d;
}

void XpReceiver::SetXP(int xp) { xp_ = std::clamp(xp, 0, (std::max(1, maxLevel) - 1) * kXpPerLevel); }

}  // namespace engine
