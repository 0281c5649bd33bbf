#pragma once
// Stand-in for the experience-points package: a receiver component that holds the package's own
// XP (not the player profile's) and hands out its data record. 100 XP make a package level.
#include "engine/core/Component.hpp"

namespace engine {

/// The package's XP data record.
struct XPData {
    int currentXP = 0;
    int maxXP = 0;                 ///< XP at which the last level is reached
    int acquiredXP = 0;            ///< XP gained within the current level
    int requiredXP = 0;            ///< XP at which the next level starts
    int previouslyRequiredXP = 0;  ///< XP at which the current level started
    int level = 1;
    int maxLevel = 1;
    float progress = 0.f;         ///< through the current level, 0..1
    float progressOverall = 0.f;  ///< through every level, 0..1
};

class XpReceiver : public Behaviour {
public:
    ENGINE_COMPONENT(XpReceiver)

    static constexpr int kXpPerLevel = 100;
    int maxLevel = 50;

    /// The record for the XP held now.
    XPData GetXPData() const;
    /// Sets the XP held (clamped to 0..the last level's XP).
    void SetXP(int xp);
    void AddXP(int xp) { SetXP(xp_ + xp); }

private:
    int xp_ = 0;
};

}  // namespace engine
