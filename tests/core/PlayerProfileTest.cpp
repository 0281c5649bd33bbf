/*
 * Tests the player profile's operations on experience, parks, levels, coins and cars, and how they
 * reach the progress file. The profile is static and outlives a single case, so loops reset it or
 * set the fields they need before acting. Tests compare the fields in memory with what SavedValues
 * decodes from the file after a call. The last test fills the disk and checks that a change which
 * cannot be saved leaves neither memory nor file altered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/PlayerProfile.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileIO.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelScript.hpp"
#include "tests/core/ProfileTestSupport.hpp"

using engine::LogCapture;
using P = PlayerProfile;

namespace {

// What the file holds after an operation: every change must have been saved.
PlayerProgressFile::Values SavedValues() {
    // Checks with EXPECT, as an ASSERT cannot be used in a function that returns a value. A
    // missing file is decoded as empty text and has already failed the test by then.
    PlayerProgressFile::Values v;
    auto bytes = engine::ReadFile(P::FilePath());
    EXPECT_TRUE(bytes.has_value());
    EXPECT_EQ(PlayerProgressFile::Decode(bytes.value_or(""), v), PlayerProgressFile::kMessages);
    return v;
}

}  // namespace

using PlayerProfileOps = ProfileTest;

TEST_F(PlayerProfileOps, ExperienceRanksUpOncePastAThousand) {
    struct Case {
        int exp, gain, expAfter, levelAfter;
    };
    const Case cases[] = {
        {900, 100, 1000, 1},  // 1000 itself keeps the rank
        {900, 101, 1, 2},
        {1000, 1200, 1200, 2},  // one rank-up per call, the rest is kept
        {0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exp << " + " << c.gain);
        ResetProfile();
        P::Exp = c.exp;
        LogCapture log;
        P::AddEXP(c.gain);
        EXPECT_EQ(P::Exp, c.expAfter);
        EXPECT_EQ(P::Level, c.levelAfter);
        EXPECT_EQ(log.Count("RANK UP !"), c.levelAfter - 1);
        EXPECT_EQ(SavedValues().Exp, c.expAfter);
        EXPECT_EQ(SavedValues().Level, c.levelAfter);
    }
    ResetProfile();
    P::Exp = 1000;
    P::AddEXP(1200);
    // 1000 + 1200 - 1000 leaves 1200 at rank 2; a gain of 0 then takes off the next 1000, leaving
    // 200 at rank 3.
    P::AddEXP(0);  // the kept rest ranks up on the next gain
    EXPECT_EQ(P::Exp, 200);
    EXPECT_EQ(P::Level, 3);
}

TEST_F(PlayerProfileOps, RankUpShowsThePanelOnTheCurrentHud) {
    engine::Engine e({{"Level", nullptr}});
    e.Boot(0);
    P::Exp = 1000;
    P::AddEXP(5);  // no HUD: the rank still goes up
    EXPECT_EQ(P::Level, 2);

    auto* hud = engine::GameObject::Create("Canvas")->AddComponent<CanvasManager>();
    auto* panel = engine::GameObject::Create("LevelUp");
    // Hidden first, so that finding it active proves the rank-up showed it.
    panel->SetActive(false);
    hud->LevelUpGo = panel;
    P::Exp = 1000;
    P::AddEXP(5);
    EXPECT_EQ(P::Level, 3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(SavedValues().Level, 3);

    engine::Destroy(hud->gameObject());
    // Steps a frame to let the destruction go through.
    e.Step(0.02f);
    P::Exp = 1000;
    P::AddEXP(5);  // a destroyed HUD is not called
    EXPECT_EQ(P::Level, 4);
}

TEST_F(PlayerProfileOps, TheRankUpScreenComesOnceTheNewRankIsSaved) {
    // The hook is static as well, and the one set below refers to a local variable, so the old one
    // must be back before the test returns.
    const auto hud = P::RankUpHook;
    int savedLevel = 0;
    // Reads the file at the moment it is called, so a hook that ran before the save would not find
    // rank 2.
    P::RankUpHook = [&] { savedLevel = SavedValues().Level; };
    P::Exp = 1000;
    P::AddEXP(5);
    P::RankUpHook = hud;
    EXPECT_EQ(savedLevel, 2);
}

TEST_F(PlayerProfileOps, ParkPercentAveragesAfterTheFirstPark) {
    // (80 + 40) / 2 = 60, then (60 + 0) / 2 = 30. Each park weighs as much as all before it
    // together; a plain mean of the three would be 40.
    const std::pair<float, float> steps[] = {{80, 80}, {40, 60}, {0, 30}};
    for (auto [value, expected] : steps) {
        P::SumParkPercent(value);
        EXPECT_EQ(P::ParkPercent, expected) << "after " << value;
        EXPECT_EQ(SavedValues().ParkPercent, expected);
    }
    // A value of 0 is treated as no park yet, so 50 replaces it where averaging would give 25.
    P::ParkPercent = 0;
    P::SumParkPercent(0);
    P::SumParkPercent(50);  // still exactly 0: replaced, not averaged
    EXPECT_EQ(P::GetParkAccuracy(), 50);
}

TEST_F(PlayerProfileOps, GameProgressIsTheShareOfCatalogueLevels) {
    struct Case {
        int catalogueSize;  // -1: no catalogue at all
        int passed;
        float progress;
    };
    // Without levels to divide by, the progress becomes 0 whatever it was (0.5).
    const Case cases[] = {{12, 3, 0.25f}, {4, 4, 1.0f}, {0, 3, 0.0f}, {-1, 3, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogueSize);
        ResetProfile();
        P::GameProgress = 0.5f;
        // The catalogue is a component in the running scene, so each case gets an engine of its
        // own, which goes away with the case.
        engine::Engine e({{"Garage", nullptr}});
        e.Boot(0);
        if (c.catalogueSize >= 0) {
            auto* catalogue = engine::GameObject::Create("Levels")->AddComponent<LevelScript>();
            catalogue->levels.resize(static_cast<size_t>(c.catalogueSize));
        }
        // Used as it stands: 3 of 12 gives 0.25, so LevelCompleted raises CompletedLevels but not
        // this total.
        P::CompletedLevelsTotal = c.passed;
        P::LevelCompleted();
        EXPECT_EQ(P::CompletedLevels, 1);
        EXPECT_EQ(P::GameProgress, c.progress);
        EXPECT_EQ(P::EstimateTotalProgress(), c.progress * 100);
        EXPECT_EQ(SavedValues().GameProgress, c.progress);
    }
}

TEST_F(PlayerProfileOps, CountersSaveAndLog) {
    LogCapture log;
    P::AddCoins(2000);
    P::AddCoins(-150);
    P::SuccessPark();
    P::FailedPark();
    P::FailedPark();
    EXPECT_TRUE(log.Contains("SUCCESS PARK"));
    const auto saved = SavedValues();
    EXPECT_EQ(saved.PlayerCoins, 1850);
    EXPECT_EQ(saved.SuccessParks, 1);
    EXPECT_EQ(saved.FaildParks, 2);
    EXPECT_EQ(P::GetSuccessParks(), 1);
    EXPECT_EQ(P::GetFailedParks(), 2);
    EXPECT_EQ(P::GetLevel(), 1);
    P::Exp = 734;
    EXPECT_EQ(P::GetCurrentEXP(), 734.0f);
}

TEST_F(PlayerProfileOps, OwnershipIsHavingAKeyAndShowAdsIsNotSaved) {
    P::CarCustomizationData[3] = std::make_shared<P::CarCustomization>();
    P::CarCustomizationData[7] = nullptr;
    EXPECT_TRUE(P::IsCarOwned(3));
    EXPECT_TRUE(P::IsCarOwned(7));
    EXPECT_FALSE(P::IsCarOwned(0));
    // Saved before ShowAds changes, so the file would hold false only if SetShowAds wrote it by
    // itself.
    P::Save();
    P::SetShowAds(false);
    EXPECT_FALSE(P::ShowAds);
    EXPECT_TRUE(SavedValues().ShowAds);
    EXPECT_EQ(SavedValues().CarCustomizationData.count(7), 1u);  // a key without a record stays owned
}

TEST_F(PlayerProfileOps, CoinsSaturateInsteadOfWrappingOrGoingNegative) {
    struct Case {
        int balance, add, after;
    };
    // A plain sum in the second case would pass the largest int by 90, which is undefined in C++.
    // The last case rules out negating the amount, as the smallest int has no positive
    // counterpart.
    const Case cases[] = {
        {2000, 500, 2500},
        {std::numeric_limits<int>::max() - 10, 100, std::numeric_limits<int>::max()},
        {100, -500, 0},
        {0, std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.add);
        P::PlayerCoins = c.balance;
        P::AddCoins(c.add);
        EXPECT_EQ(P::PlayerCoins, c.after);
        EXPECT_EQ(SavedValues().PlayerCoins, c.after);
    }
}

// A full disk: every changing operation is taken back whole, a record a car holds included (in
// place), the file keeps the last saved progress and the rank-up screen never shows. Once the disk
// has room again the same operation is saved.
TEST_F(PlayerProfileOps, AChangeThatCannotBeSavedIsTakenBackWhole) {
    struct Case {
        const char* what;
        int rankUps;  ///< once saved
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"coins", 0, [] { return P::AddCoins(500); }},
        {"XP with a rank-up", 1, [] { return P::AddEXP(400); }},  // 700 + 400
        {"a rank", 1, [] { return P::LevelUp(); }},
        {"a success park", 0, [] { return P::SuccessPark(); }},
        {"a failed park", 0, [] { return P::FailedPark(); }},
        {"a completed level", 0, [] { return P::LevelCompleted(); }},
        {"the park accuracy", 0, [] { return P::SumParkPercent(40); }},
        {"a record changed, a car added and one removed, with saves inside", 0,
         [] {
             // The Save and AddCoins calls inside belong to the outer change: when it cannot be
             // saved, they are undone along with it.
             return P::Change([] {
                 P::CarCustomizationData.at(1)->OwnedSpoilers.push_back(3);
                 P::Save();
                 P::CarCustomizationData[3] = std::make_shared<P::CarCustomization>();
                 P::CarCustomizationData.erase(0);
                 P::AddCoins(-100);
             });
         }},
    };
    const auto hud = P::RankUpHook;
    int rankUps = 0;
    P::RankUpHook = [&] { ++rankUps; };
    // The fixture must hold car 1, as at(1) throws on a missing key.
    const PlayerProgressFile::Values before = ProgressFixtureValues("two-cars.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProfile(before);
        // Puts the starting values on disk while there is room, so that the file can be compared
        // byte for byte after the failed change.
        ASSERT_TRUE(P::Save());
        // Holds the record as a car would. Taking a change back must restore this very object, as
        // a fresh copy in the map would leave the car with the changed one.
        const auto held = P::CarCustomizationData.at(1);
        const std::string file = engine::ReadFile(P::FilePath()).value_or("");

        engine::SimulateFullDisk(true);
        LogCapture log;
        EXPECT_FALSE(c.change());
        EXPECT_TRUE(log.Contains("taken back"));
        ExpectSameValues(ProfileNow(), before);
        EXPECT_EQ(P::CarCustomizationData.at(1), held) << "the record a car holds stays that record";
        EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), file);
        EXPECT_EQ(rankUps, 0);

        engine::SimulateFullDisk(false);
        // Runs again from the restored values, so the XP case goes from 700 to 1100 once more and
        // ranks up once, not twice.
        EXPECT_TRUE(c.change());
        EXPECT_NE(engine::ReadFile(P::FilePath()).value_or(""), file) << "saved once there is room";
        EXPECT_EQ(rankUps, c.rankUps);
        rankUps = 0;
    }
    P::RankUpHook = hud;
}
