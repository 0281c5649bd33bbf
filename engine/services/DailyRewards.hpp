#pragma once
// Stand-in for the daily-rewards package: a table of rewards, one a day. A day's reward can be
// claimed 24 hours after the last claim; a claim missed by more than a day starts the streak
// again at day 1, and after the last day the table starts over. The package keeps its claim
// state under preference keys of its own ("DailyRewards.*") and counts days by the wall clock
// plus an offset that its "next day" control moves on by a day, so that a tester need not wait.
//
// DailyRewardsWindow is its window: the days with their rewards and state, what can be claimed or
// how long until the next one, and the claim, next-day and close controls.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/Event.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

struct DailyReward {
    std::string unit;    ///< what the amount counts: "COINS", or what a car day shows
    int reward = 0;      ///< the amount
    std::string sprite;  ///< the day's picture
    int CarIds = 0;      ///< the game's addition: the car a car day gives, 0 on a coin day
};

class DailyRewards : public Behaviour {
public:
    ENGINE_COMPONENT(DailyRewards)

    static constexpr const char* kLastClaimTimeKey = "DailyRewards.LastClaimTime";  ///< Unix seconds, as text
    static constexpr const char* kLastRewardKey = "DailyRewards.LastReward";        ///< day last claimed
    static constexpr const char* kDebugTimeKey = "DailyRewards.DebugTime";          ///< seconds, as text
    static constexpr std::int64_t kDay = 24 * 60 * 60;

    std::vector<DailyReward> rewards;
    int availableReward = 0;          ///< the day (1-based) that can be claimed now; 0: claimed already
    int lastReward = 0;               ///< the day last claimed (0 before the first claim)
    std::int64_t lastRewardTime = 0;  ///< when it was claimed, by the package's clock
    std::int64_t debugTime = 0;       ///< seconds the "next day" control has added to the clock
    Event<int> onClaimPrize;          ///< a claim, with its day

    /// Reads the stored claim state.
    void Awake() override;
    void Update() override { CheckRewards(); }

    /// The package's clock: the wall clock plus debugTime.
    std::int64_t Now() const;
    /// Works out which day can be claimed now.
    void CheckRewards();
    /// Seconds until the next day can be claimed (0 when one can be now).
    std::int64_t SecondsToNextReward() const;
    /// The claim button. The package's own claim tells onClaimPrize and stores the claim; a game
    /// that delivers rewards itself replaces it, using the steps below.
    virtual void ClaimPrize();
    /// Stores `day` as the day last claimed.
    void StoreLastReward(int day);
    /// Stores now as the claim time, with the clock offset.
    void StoreClaimTime();
    /// The "next day" control: the package's clock moves on by a day.
    void NextDay();
};

class DailyRewardsWindow : public Behaviour {
public:
    ENGINE_COMPONENT(DailyRewardsWindow)

    struct DayView {
        Ref<Text> title;   ///< "DAY 1"
        Ref<Text> reward;  ///< "500 COINS"; a car day shows its unit alone
        Ref<Image> picture;
        Ref<Text> state;  ///< "CLAIMED", "TODAY" or nothing
    };

    Ref<DailyRewards> rewards;
    std::vector<DayView> days;
    Ref<Text> statusText;  ///< "CLAIM YOUR DAY 2 REWARD!" or "NEXT REWARD IN 23:59:59"
    Event<> onOpen, onClose;

    /// Listens to the claims, so that the window shows the state after one at once.
    void Start() override;
    /// The window opening (its object shown) tells onOpen.
    void OnEnable() override;
    void Update() override { Refresh(); }
    /// The claim button: claims, then shows the state after the claim.
    void Claim();
    /// The "next day" control, shown at once.
    void NextDay();
    /// Tells onClose and hides the window.
    void Close();
    void Refresh();

    static std::string Countdown(std::int64_t seconds);
};

}  // namespace engine
