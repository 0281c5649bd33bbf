#pragma once
// The daily-rewards package with the game's own claim: the game delivers the day's reward itself
// (a car, or coins) through RewardsManager and schedules the next day's reminder.
// Fields set in scenes/RewardsContent.cpp (BuildDailyRewards).
#include "engine/services/DailyRewards.hpp"

class DailyRewardsClaim : public engine::DailyRewards {
public:
    ENGINE_COMPONENT(DailyRewardsClaim)

    /// Claims today's reward; a second claim on one day gives nothing and logs the error.
    void ClaimPrize() override;

private:
    /// Gives a day's reward: coins, or a car (its price in coins when it is owned already). False
    /// when it could not be saved and was taken back.
    bool Deliver(const engine::DailyReward& reward);
};
