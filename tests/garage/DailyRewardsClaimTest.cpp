// The daily-reward claim in the real garage: coins and cars delivered, the second claim of a day
// refused, the reminder, and the rewards that cannot be given as they stand.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/DailyRewardsClaim.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/services/Notifications.hpp"
#include "tests/garage/GarageFixture.hpp"

using namespace engine;
using P = PlayerProfile;

namespace {

// Adds a clock under the test's control to the garage fixture. Reward days and reminder times
// follow `now`, so a test moves to another day by adding seconds to it.
class DailyRewardsClaimTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The lambda reads `now` through this object at each call, so later changes to it take
        // effect at once. It also means that the clock must be removed before the test object goes
        // away, as TearDown does.
        WallClock::Set([this] { return now; });
    }
    void TearDown() override {
        WallClock::Set(nullptr);
        GarageFixture::TearDown();
    }
    /// Boots into the garage and opens the rewards window; day 1 gives `first`.
    DailyRewardsClaim& Open(DailyReward first) {
        // The returned reference points into the running scene, so it is good only until engine_
        // is reset.
        Boot();
        Seconds(7.f);  // the first launch's banner has closed
        Garage().ShowRewards();
        Seconds(0.1f);
        auto* claim = GameObject::Find("GarageCanvas/RewardsPanel")->GetComponent<DailyRewardsClaim>();
        // Not an ASSERT: those return without a value, which a function with a result does not
        // allow.
        EXPECT_TRUE(claim);
        // Replaced once the window is open and before a claim is made, so the claim gives the
        // reward of the test's choice.
        claim->rewards[0] = first;
        return *claim;
    }
    std::string Banner() {
        return GameObject::Find("GarageCanvas/Notification/Panel/Text")->GetComponent<Text>()->text;
    }
    // Decodes the file instead of looking at the profile in memory, so a car found here has really
    // been saved.
    P::CarMap SavedCars() {
        PlayerProgressFile::Values v;
        PlayerProgressFile::Decode(ReadFile(P::FilePath()).value_or(""), v);
        return v.CarCustomizationData;
    }
    // Counted in seconds: the tests add 24 * 3600 for a day.
    std::int64_t now = 1'800'000'000;
};

}  // namespace

TEST_F(DailyRewardsClaimTest, CoinsAreSavedAtOnceAndCountedUpAMomentLater) {
    DailyRewardsClaim& claim = Open({"COINS", 500, "", 0});
    // Sets the profile only; the text on screen is brought to the same amount by UpdateUICoins
    // below, so that the count starts from a known "1.0K".
    P::PlayerCoins = 1000;
    Seconds(0.6f);  // the coin text has caught up
    Garage().UpdateUICoins(1000);
    Seconds(0.6f);
    ASSERT_EQ(Garage().Coins->text, "1.0K");

    LogCapture log;
    claim.ClaimPrize();
    EXPECT_EQ(P::PlayerCoins, 1500);
    PlayerProgressFile::Values saved;
    PlayerProgressFile::Decode(ReadFile(P::FilePath()).value_or(""), saved);
    EXPECT_EQ(saved.PlayerCoins, 1500) << "in the file before the count starts";
    EXPECT_TRUE(log.Contains("coins reward500"));
    EXPECT_EQ(Banner(), "COINS ADDED! ENJOY");
    // 1.4 s after the claim is still inside the 1.5 s wait. The next step brings it to 2.2 s, by
    // which time the text has gone from 1.0K to 1.5K.
    Seconds(1.4f);
    EXPECT_EQ(Garage().Coins->text, "1.0K") << "the count waits 1.5 s";
    Seconds(0.8f);
    EXPECT_EQ(Garage().Coins->text, "1.5K");

    const auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    // One day after the claim, that is 86400 s later.
    EXPECT_EQ(pending[0].dueAt, now + 24 * 3600);
    EXPECT_EQ(pending[0].content.title, "Collect Rewards!");

    claim.ClaimPrize();
    EXPECT_TRUE(log.Contains(LogType::Error, "Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(P::PlayerCoins, 1500) << "nothing twice";
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].dueAt, now + 24 * 3600) << "and no new reminder";

    // The next day's claim leaves one reminder, a day after it.
    now += 25 * 3600;
    // 25 hours is past the 24 of a reward day. CheckRewards has to look at the clock again before
    // the claim, since the window has been open since the day before.
    claim.CheckRewards();
    claim.ClaimPrize();
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    // The first reminder was due an hour before the new time, so the one entry left must be the
    // one set by this claim.
    EXPECT_EQ(LocalNotifications::Pending()[0].dueAt, now + 24 * 3600);
}

TEST_F(DailyRewardsClaimTest, ACarIsOwnedAndShownAndTheCurrentCarStays) {
    DailyRewardsClaim& claim = Open({"NEW CAR", 3000, "", 2});
    AudioLog::Clear();
    LogCapture log;
    claim.ClaimPrize();
    EXPECT_TRUE(P::IsCarOwned(2));
    EXPECT_EQ(SavedCars().count(2), 1u) << "saved";
    EXPECT_TRUE(log.Contains("BOUGHT 2CAR by Reward"));
    EXPECT_EQ(Garage().currentID, 2) << "the carousel shows it";
    EXPECT_EQ(Garage().ShownCar()->CarID, 2);
    // Showing the new car in the carousel and choosing it to drive are separate: currentID moves
    // to 2, the stored selection stays at 0.
    EXPECT_EQ(PrefKeys::LastSelectedCar.Get(), 0) << "the car to drive is still the player's own choice";
    EXPECT_GE(AudioLog::Count("Final"), 1);
    EXPECT_EQ(Banner(), "YOUR REWARD IS READY!");
    // The 3000 in the reward is not paid out along with the car.
    EXPECT_EQ(P::PlayerCoins, 2000);
}

TEST_F(DailyRewardsClaimTest, ACarOwnedAlreadyPaysItsPriceAndACarNotInTheCatalogueItsCoins) {
    struct Case {
        const char* what;
        int car;
        int coins;  ///< what the day then gives
        const char* logged;
    };
    // The claim turns into coins in all three cases, but not the same amount: an owned car pays
    // its own price of 3000, while an id without a car pays the 700 written in the reward.
    const Case cases[] = {
        {"owned already", 1, 3000, "car 1 is owned already"},
        {"beyond the catalogue", 9, 700, "car 9 is not in the car catalogue"},
        {"a negative id", -3, 700, "car -3 is not in the car catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DailyRewardsClaim& claim = Open({"NEW CAR", 700, "", c.car});
        // Only the first case needs the car beforehand. It comes before the two snapshots below,
        // so they already include it.
        if (c.car == 1) Garage().ShownCar()->BuyCarByID(1);
        const size_t owned = P::CarCustomizationData.size();
        const int coins = P::PlayerCoins;
        LogCapture log;
        claim.ClaimPrize();
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("coins reward" + std::to_string(c.coins)));
        EXPECT_EQ(P::PlayerCoins, coins + c.coins);
        EXPECT_EQ(P::CarCustomizationData.size(), owned);
        EXPECT_EQ(Banner(), "COINS ADDED! ENJOY") << "and it says so";
        EXPECT_EQ(Garage().currentID, 0);
        EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
        // Each round boots anew, so everything the claim leaves behind has to go: the scene, the
        // profile, the prefs and the reminder. Otherwise the next round could find the day claimed
        // already or count two reminders. `claim` is not valid after this line.
        engine_.reset();
        ResetProfile();
        PlayerPrefs::DeleteAll();
        LocalNotifications::CancelAllPending();
    }
}

// A full disk: the day's reward is taken back and says so, with no reminder and no count-up, and
// the day stays to be claimed; once there is room the same claim gives it.
TEST_F(DailyRewardsClaimTest, ARewardThatCannotBeSavedIsNotGivenAndTheDayStaysToClaim) {
    struct Case {
        const char* what;
        DailyReward reward;
        const char* given;  ///< the banner once it is given
    };
    const Case cases[] = {
        {"coins", {"COINS", 500, "", 0}, "COINS ADDED! ENJOY"},
        {"a car", {"NEW CAR", 3000, "", 2}, "YOUR REWARD IS READY!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DailyRewardsClaim& claim = Open(c.reward);
        const int coins = P::PlayerCoins;
        const std::string coinText = Garage().Coins->text;
        AudioLog::Clear();
        // Only the claim itself meets the full disk; the boot before it and the second claim after
        // it can write.
        SimulateFullDisk(true);
        claim.ClaimPrize();
        SimulateFullDisk(false);
        EXPECT_EQ(P::PlayerCoins, coins);
        EXPECT_FALSE(P::IsCarOwned(2));
        EXPECT_EQ(Banner(), P::kNotSavedNotice);
        EXPECT_EQ(Garage().currentID, 0) << "no car shown as given";
        EXPECT_EQ(AudioLog::Count("Final") + AudioLog::Count("Buy"), 0);
        EXPECT_EQ(claim.availableReward, 1) << "still to be claimed";
        EXPECT_TRUE(LocalNotifications::Pending().empty());
        // Longer than the 1.5 s a count-up waits, so one started by the failed claim would have
        // changed the text by now.
        Seconds(2.2f);
        EXPECT_EQ(Garage().Coins->text, coinText) << "no count-up";

        // Called on the same window without another CheckRewards: the failed claim must have left
        // the day open by itself. availableReward then goes from 1 to 0.
        claim.ClaimPrize();
        EXPECT_EQ(Banner(), c.given);
        EXPECT_EQ(claim.availableReward, 0);
        EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
        // The same clearing as between the rounds of the test above, so that the next reward also
        // starts on an unclaimed day.
        engine_.reset();
        ResetProfile();
        PlayerPrefs::DeleteAll();
        LocalNotifications::CancelAllPending();
    }
}
