// The daily reward as a player claims it through the real program: MENU, DAILY REWARDS, CLAIM.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/PlayerProgressFile.hpp"
#include "engine/core/FileIO.hpp"
#include "tests/e2e/RunGame.hpp"

namespace {

// Opens each script here and ends with the rewards panel on screen and nothing claimed by the
// script yet.
const char* const kOpenRewards =
    "seconds 1\n"
    "click GarageCanvas/MenuButton\n"
    "click GarageCanvas/Menu/Buttons/Rewards\n"
    "seconds 0.5\n";

// A file that cannot be read is not reported here; it comes to light when the caller's
// expectations meet the wrong values.
PlayerProgressFile::Values ProgressAfter(const e2e::Result& r) {
    PlayerProgressFile::Values v;
    PlayerProgressFile::Decode(engine::ReadFile(r.dataDir + "/PlayerProgress.bin").value_or(""), v);
    return v;
}

// Whole seconds since the epoch, the unit in which `dueAt` is compared.
std::int64_t WallNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Day 1 adds 500 to the 2000 coins of a first launch. The second click on Claim must leave the
// 2500 alone, first within the same run and then after a restart, where only stored data can tell
// that the day is taken.
TEST(DailyRewardsEndToEnd, TheFirstDaysCoinsAreKeptAndASecondClaimIsRefused) {
    // The claim happens at an unknown moment during the run, so the clock is read on both sides of
    // it. The reminder is due 24 hours after the claim and has to fall between the two readings,
    // each moved on by 86400 seconds.
    const std::int64_t before = WallNow();
    e2e::Result r = e2e::RunGame(std::string(kOpenRewards) +
                                 "expect GarageCanvas/RewardsPanel/Status \"CLAIM YOUR DAY 1 REWARD!\"\n"
                                 "click GarageCanvas/RewardsPanel/Claim\n"
                                 "expect GarageCanvas/Notification/Panel/Text \"COINS ADDED! ENJOY\"\n"
                                 "expect \"GarageCanvas/RewardsPanel/Days/Day 1/State\" CLAIMED\n"
                                 "seconds 2.5\n"
                                 "expect GarageCanvas/Info/Coins 2.5K\n"
                                 "click GarageCanvas/RewardsPanel/Claim\n"
                                 "click GarageCanvas/RewardsPanel/Close\n"
                                 "hidden GarageCanvas/RewardsPanel\n");
    const std::int64_t after = WallNow();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("coins reward500"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Error! The player is trying to claim the same reward twice."), std::string::npos)
        << r.output;
    EXPECT_EQ(ProgressAfter(r).PlayerCoins, 2500);

    const nlohmann::json schedule =
        nlohmann::json::parse(engine::ReadFile(r.dataDir + "/notifications.json").value_or("{}"));
    // Without the file the fallback object has no "pending", whose size then counts as 0, so the
    // test stops here before it indexes the first entry.
    ASSERT_EQ(schedule["pending"].size(), 1u) << schedule.dump();
    const std::int64_t due = schedule["pending"][0]["dueAt"];
    EXPECT_GE(due, before + 24 * 3600);
    EXPECT_LE(due, after + 24 * 3600);
    EXPECT_EQ(schedule["pending"][0]["title"], "Collect Rewards!");

    // The next start finds the day claimed.
    e2e::RunIn(r, std::string(kOpenRewards) + "click GarageCanvas/RewardsPanel/Claim\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Error! The player is trying to claim the same reward twice."), std::string::npos);
    EXPECT_EQ(ProgressAfter(r).PlayerCoins, 2500);
}

// NextDay makes the second reward claimable without a wait of a day. The car won is put on display
// and is owned, but its button reads SELECT: unlike a purchase, a reward leaves the choice to the
// player.
TEST(DailyRewardsEndToEnd, TheSecondDayGivesACarWithoutChangingTheCarToDrive) {
    e2e::Result r = e2e::RunGame(std::string(kOpenRewards) +
                                 "click GarageCanvas/RewardsPanel/Claim\n"
                                 "click GarageCanvas/RewardsPanel/NextDay\n"
                                 "expect GarageCanvas/RewardsPanel/Status \"CLAIM YOUR DAY 2 REWARD!\"\n"
                                 "click GarageCanvas/RewardsPanel/Claim\n"
                                 "expect GarageCanvas/Notification/Panel/Text \"YOUR REWARD IS READY!\"\n"
                                 "expect GarageCanvas/Info/ModelName \"Vela Sedan\"\n"
                                 "expect GarageCanvas/Select SELECT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const PlayerProgressFile::Values v = ProgressAfter(r);
    EXPECT_EQ(v.CarCustomizationData.size(), 2u);
    EXPECT_EQ(v.CarCustomizationData.count(1), 1u);
    // Car 0 stays the one to drive, although car 1 is on show when the run ends.
    EXPECT_EQ(e2e::PrefsAfter(r)["LastSelectedCar"]["i"], 0);
}
