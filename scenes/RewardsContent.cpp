#include "scenes/RewardsContent.hpp"

#include <string>

#include "core/DailyRewardsClaim.hpp"
#include "core/MusicController.hpp"
#include "core/RewardsManager.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

// A week of rewards: coins most days, a car on the second and the sixth. A car day's amount is
// what it pays in coins should its car not be in the catalogue.
std::vector<DailyReward> RewardTable() {
    return {{"COINS", 500, "RewardCoins", 0},  {"NEW CAR", 3000, "RewardCar", 1}, {"COINS", 1000, "RewardCoins", 0},
            {"COINS", 1500, "RewardCoins", 0}, {"COINS", 2000, "RewardCoins", 0}, {"NEW CAR", 6000, "RewardCar", 2},
            {"COINS", 5000, "RewardChest", 0}};
}

void Sound(void (MusicController::*play)()) {
    if (MusicController* music = MusicController::Instance.get()) (music->*play)();
}

}  // namespace

GameObject* BuildDailyRewards(Transform* canvas) {
    GameObject::Create("RewardsManager")->AddComponent<RewardsManager>();

    GameObject* panel = ui::Group(canvas, "RewardsPanel", false);
    Transform* p = panel->transform();
    ui::Label(p, "Title", "DAILY REWARDS");
    auto* rewards = panel->AddComponent<DailyRewardsClaim>();
    rewards->rewards = RewardTable();
    auto* window = panel->AddComponent<DailyRewardsWindow>();
    window->rewards = rewards;
    window->statusText = ui::Label(p, "Status", "");
    Transform* days = GameObject::Create("Days", p)->transform();
    for (size_t i = 0; i < rewards->rewards.size(); ++i) {
        Transform* day = GameObject::Create("Day " + std::to_string(i + 1), days)->transform();
        window->days.push_back({ui::Label(day, "Title", ""), ui::Label(day, "Reward", ""),
                                ui::Picture(day, "Picture", ""), ui::Label(day, "State", "")});
    }
    window->onOpen.AddListener([] { Sound(&MusicController::OpenUi); });
    window->onClose.AddListener([] { Sound(&MusicController::CloseUI); });

    Ref<DailyRewardsWindow> self(window);
    ui::PushButton(p, "Claim", "CLAIM", [self] {
        if (self) self->Claim();
    });
    // The package's control for trying it out: tomorrow, now.
    ui::PushButton(p, "NextDay", "NEXT DAY", [self] {
        if (self) self->NextDay();
    });
    ui::PushButton(p, "Close", "CLOSE", [self] {
        if (self) self->Close();
    });
    return panel;
}

}  // namespace scenes
