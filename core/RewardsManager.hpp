#pragma once
// The garage's reward delivery: a daily reward of a car makes the car owned and shows it; one of
// coins adds them at once and counts the coin display up a moment later. The daily-reward claim
// is its only caller. One per garage scene; a second one removes itself.
// Made in scenes/RewardsContent.cpp (BuildDailyRewards); it has no fields to set.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

class RewardsManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(RewardsManager)

    inline static engine::Ref<RewardsManager> Instance;

    void Awake() override;
    /// Car `CarId` becomes owned and the garage shows it, with "CHECK YOUR NEW CAR!". False, with
    /// the garage's not-saved notice and nothing given, when it could not be saved.
    bool CarUnlockReward(int CarId);
    /// Adds `coins` (saved at once), and 1.5 s later counts the coin display up to the new balance.
    /// False, with the garage's not-saved notice and nothing given, when it could not be saved.
    bool RewardsCoins(int coins);
    /// Waits `delay` seconds, then counts the coin display from the balance before the reward.
    engine::Routine AddCoinsDelayed(int coins, float delay);
};
