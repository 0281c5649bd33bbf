/*
 * Pays out the day's reward and, only after delivery succeeds, records the claim and books the
 * next reminder. ClaimPrize picks the list entry and Deliver turns it into coins or a car through
 * RewardsManager. The result of Deliver decides whether the day counts as used, and each path ends
 * in CheckRewards, which brings the claim state up to date.
 */
#include "core/DailyRewardsClaim.hpp"

#include <string>

#include "core/NotificationManager.hpp"
#include "core/PlayerProfile.hpp"
#include "core/RewardsManager.hpp"
#include "engine/core/Debug.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

void DailyRewardsClaim::ClaimPrize() {
    const int n = availableReward;
    if (n >= 1) {
        // Rewards are numbered from 1 while the list starts at 0: reward 3 is rewards[2].
        onClaimPrize.Invoke(n);
        // A reward that could not be saved was taken back: the day stays to be claimed.
        if (n <= static_cast<int>(rewards.size()) && !Deliver(rewards[static_cast<size_t>(n - 1)])) {
            CheckRewards();
            return;
        }
        StoreLastReward(n);
        if (NotificationManager* reminder = NotificationManager::Instance.get()) reminder->CreateNotification24Hours();
        else Debug::LogError("DailyRewardsClaim: no notification manager for the reminder");
        StoreClaimTime();
    } else {
        Debug::LogError("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
}

bool DailyRewardsClaim::Deliver(const DailyReward& reward) {
    RewardsManager* delivery = RewardsManager::Instance.get();
    if (!delivery) {
        Debug::LogError("DailyRewardsClaim: no reward delivery in this scene");
        return true;
    }
    // CarIds of 0 marks a plain coin reward. A negative number, or one the garage has no model
    // for, falls through to the coin fallback below.
    if (reward.CarIds == 0) return delivery->RewardsCoins(reward.reward);
    GarageUI* garage = GarageUI::instance.get();
    const GameObject* model = garage && reward.CarIds > 0 ? garage->ModelOf(reward.CarIds) : nullptr;
    if (!model) {
        Debug::LogWarning("Daily reward: car " + std::to_string(reward.CarIds) +
                          " is not in the car catalogue; its coins are given instead");
        return delivery->RewardsCoins(reward.reward);
    }
    // A car the player has already is paid out at its price, so that the day still gives something.
    if (PlayerProfile::IsCarOwned(reward.CarIds)) {
        const CarCustomize* look = model->GetComponent<CarCustomize>();
        Debug::Log("Daily reward: car " + std::to_string(reward.CarIds) +
                   " is owned already; its price is given instead");
        return delivery->RewardsCoins(look ? look->CarPrice : reward.reward);
    }
    if (!delivery->CarUnlockReward(reward.CarIds)) return false;
    // garage can't be null here, because the model was found through it.
    garage->SelectCar(reward.CarIds);
    garage->ShowNotification("YOUR REWARD IS READY!");
    return true;
}
