// The daily-rewards package on a clock of the test's own: which day can be claimed when, the
// streak, the stored state, the "next day" control and what the window says.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/DailyRewards.hpp"
#include "tests/support/TestDataFolder.hpp"

using namespace engine;

namespace {

constexpr std::int64_t kHour = 3600;

class DailyRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reads now on each call, so a test moves time by assigning to it. The lambda holds this,
        // which is why TearDown removes it before the fixture is destroyed.
        WallClock::Set([this] { return now; });
    }
    void TearDown() override { WallClock::Set(nullptr); }

    /// A fresh package of three days, as a scene made anew would have it.
    DailyRewards* Package() {
        GameObject* go = GameObject::Create("Rewards");
        // On a running scene AddComponent has already run Awake, at a time when the rewards table
        // was still empty.
        auto* r = go->AddComponent<DailyRewards>();
        r->rewards = {{"COINS", 100, "", 0}, {"NEW CAR", 3000, "", 2}, {"COINS", 300, "", 0}};
        r->Awake();  // again, now that it has its table
        return r;
    }

    // Members are built in this order and destroyed in reverse, so the data folder exists for the
    // engine's whole life.
    TestDataFolder data{"qm-rewards"};
    Engine engine{{{"Garage", nullptr}}};
    std::int64_t now = 1'800'000'000;
};

}  // namespace

TEST_F(DailyRewardsTest, ADayCanBeClaimedADayAfterTheLastAndAMissedDayStartsAgain) {
    engine.Boot(0);
    DailyRewards* r = Package();
    EXPECT_EQ(r->availableReward, 1) << "the first day, before any claim";
    int told = 0;
    r->onClaimPrize.AddListener([&](int day) { told = day; });
    r->ClaimPrize();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(r->availableReward, 0);
    EXPECT_EQ(r->SecondsToNextReward(), 24 * kHour);

    struct Step {
        std::int64_t after;  ///< hours since the last claim
        bool claim;
        int available;  ///< what can be claimed then (before the claim)
    };
    // Hours count from the last claim, not from the previous row, so a row without a claim leaves
    // the base alone. The first claim was day 1; the rows at 24, 30 and 25 hours then claim days
    // 2, 3 and 1.
    const Step steps[] = {
        {23, false, 0}, {24, true, 2},  // the next day
        {30, true, 3},                  // a day and a bit later still counts
        {25, true, 1},                  // after the last day the table starts over
        {49, false, 1},                 // a day missed: back to day 1
        {-5, false, 0},                 // a clock set back counts as the day of the claim
    };
    std::int64_t claimed = now;
    for (const Step& s : steps) {
        now = claimed + s.after * kHour;
        r->CheckRewards();
        EXPECT_EQ(r->availableReward, s.available) << s.after << " h";
        if (s.claim) {
            r->ClaimPrize();
            claimed = now;
        }
    }
    now = claimed + kHour;
    r->CheckRewards();
    EXPECT_EQ(r->availableReward, 0);
    r->ClaimPrize();
    // Day 1 was the last claim in the table above, and a claim with nothing available leaves it
    // so.
    EXPECT_EQ(r->lastReward, 1) << "nothing to claim: nothing changes";
}

TEST_F(DailyRewardsTest, TheStateOutlivesTheSceneAndNextDayMovesThePackagesClockOn) {
    engine.Boot(0);
    DailyRewards* first = Package();
    first->ClaimPrize();
    first->NextDay();
    EXPECT_EQ(first->availableReward, 2) << "tomorrow, now";
    first->ClaimPrize();

    // Saving and loading again makes the next package depend on stored values rather than on what
    // is still in memory.
    PlayerPrefs::Save();
    PlayerPrefs::Load();
    now += 2 * kHour;
    DailyRewards* again = Package();
    EXPECT_EQ(again->lastReward, 2);
    EXPECT_EQ(again->debugTime, DailyRewards::kDay);
    EXPECT_EQ(again->availableReward, 0);
    // The claim was made on the shifted clock, and the stored one-day offset applies to the
    // present time as well. Only the two hours since count, leaving 22.
    EXPECT_EQ(again->SecondsToNextReward(), 22 * kHour);

    // The stored last reward is still 2, but without a readable claim time the package offers day
    // 1 again.
    PlayerPrefs::SetString(DailyRewards::kLastClaimTimeKey, "not a time");
    DailyRewards* garbled = Package();
    EXPECT_EQ(garbled->lastRewardTime, 0) << "a time that does not read counts as none";
    EXPECT_EQ(garbled->availableReward, 1);
}

TEST_F(DailyRewardsTest, TheWindowShowsTheDaysAndWhatIsNext) {
    engine.Boot(0);
    DailyRewards* r = Package();
    GameObject* go = GameObject::Create("Window");
    auto* window = go->AddComponent<DailyRewardsWindow>();
    window->rewards = r;
    window->statusText = GameObject::Create("Status", go->transform())->AddComponent<Text>();
    for (int i = 0; i < 3; ++i) {
        Transform* day = GameObject::Create("Day", go->transform())->transform();
        window->days.push_back({GameObject::Create("T", day)->AddComponent<Text>(),
                                GameObject::Create("R", day)->AddComponent<Text>(),
                                {},
                                GameObject::Create("S", day)->AddComponent<Text>()});
    }
    int opened = 0, closed = 0;
    window->onOpen.AddListener([&] { ++opened; });
    window->onClose.AddListener([&] { ++closed; });
    // The window was first enabled inside AddComponent, before its fields and listeners were set.
    // Switching it off and on runs the opening again with everything in place.
    go->SetActive(false);
    go->SetActive(true);
    engine.Step(1.f / 60.f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->statusText->text, "CLAIM YOUR DAY 1 REWARD!");
    EXPECT_EQ(window->days[0].reward->text, "100 COINS");
    EXPECT_EQ(window->days[1].reward->text, "NEW CAR") << "a car day shows its unit alone";
    EXPECT_EQ(window->days[0].state->text, "TODAY");

    r->ClaimPrize();
    // Moves on 1:30:05 after the claim; 24:00:00 less that leaves the 22:29:55 shown below.
    now += 90 * 60 + 5;
    engine.Step(1.f / 60.f);
    EXPECT_EQ(window->days[0].state->text, "CLAIMED");
    EXPECT_EQ(window->days[1].state->text, "");
    EXPECT_EQ(window->statusText->text, "NEXT REWARD IN 22:29:55");
    window->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(DailyRewardsTest, StoredTimesAreReadWithinTheClocksRangeAndAClaimAheadWaitsADayAtMost) {
    struct Case {
        const char* what;
        // Kept as text, the form in which the package stores them, so that values at the limits of
        // int64 can be put in unchanged.
        std::string claimTime, debugTime;
        int available;
        std::int64_t secondsToNext;
        const char* warning;
    };
    const std::string now_ = std::to_string(now);
    // The results follow from where the claim lies relative to the clock. One ahead counts as just
    // made: nothing to claim and a full day to wait, not the 34 hours that ten hours ahead would
    // give. One long past offers day 1 with no wait.
    const Case cases[] = {
        {"a claim ten hours ahead", std::to_string(now + 10 * kHour), "0", 0, DailyRewards::kDay, "ahead of the clock"},
        {"a claim near the end of int64", "9000000000000000000", "0", 0, DailyRewards::kDay,
         "\"DailyRewards.LastClaimTime\" holds 9000000000000000000, outside 0..253402300799"},
        {"a claim before 1970", "-9223372036854775808", "0", 1, 0, "\"DailyRewards.LastClaimTime\" holds -9223"},
        {"an offset at the top of int64", now_, "9223372036854775807", 1, 0,
         "\"DailyRewards.DebugTime\" holds 9223372036854775807"},
        {"an offset at the bottom of int64", now_, "-9223372036854775808", 0, DailyRewards::kDay,
         "\"DailyRewards.DebugTime\" holds -9223372036854775808"},
    };
    engine.Boot(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt(DailyRewards::kLastRewardKey, 1);
        PlayerPrefs::SetString(DailyRewards::kLastClaimTimeKey, c.claimTime);
        PlayerPrefs::SetString(DailyRewards::kDebugTimeKey, c.debugTime);
        // Must exist before Package, whose Awake reads the stored values and gives the warnings.
        LogCapture log;
        DailyRewards* r = Package();
        EXPECT_EQ(r->availableReward, c.available);
        EXPECT_EQ(r->SecondsToNextReward(), c.secondsToNext);
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        r->NextDay();  // the sums stay within the clock's range too
        EXPECT_GE(r->Now(), 0);
        EXPECT_LE(r->Now(), WallClock::kLatest);
    }

    // Once counted as made now, the claim stays so: the next start waits no longer.
    PlayerPrefs::SetInt(DailyRewards::kLastRewardKey, 1);
    PlayerPrefs::SetString(DailyRewards::kLastClaimTimeKey, std::to_string(now + 1000 * kHour));
    PlayerPrefs::SetString(DailyRewards::kDebugTimeKey, "0");
    // This start finds the claim 1000 hours ahead and stores it as made now. Were it left as it
    // was, each later start would begin the wait afresh, and the 24 hours reached below would
    // still offer nothing.
    Package();
    now += 23 * kHour;
    EXPECT_EQ(Package()->availableReward, 0);
    now += kHour;
    EXPECT_EQ(Package()->availableReward, 2);
}
