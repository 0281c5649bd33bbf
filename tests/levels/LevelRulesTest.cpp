/*
 * Drives the level rules through a booted parking level and checks the countdown, the finish
 * conditions, the rewards and what gets stored. A test sets the level time or preference keys
 * first, since Boot builds the level from them, then steps frames and reads the rules, the profile
 * and the labels. Some tests earn the finish through the frame loop with a parked, stopped car;
 * others call FinishLevel directly to look at the awards alone. PlayerProfile and PrefKeys are
 * static and shared, so tests that loop over cases either reset them or compare against values
 * taken before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "levels/LevelScript.hpp"
#include "tests/levels/ParkingLevelFixture.hpp"

using namespace parking_test;
using engine::Input;

namespace {

// A level time in seconds and the two labels it must produce. Fractions are cut, not rounded:
// 59.99 shows 00 and 59, and 75.3 shows 01 and 15.
struct CountdownCase {
    float timer;
    const char* minutes;
    const char* seconds;
};

}  // namespace

TEST_F(ParkingLevel, CountdownLabelsShowMinutesAndSecondsWithTwoDigits) {
    const CountdownCase cases[] = {
        {75.3f, "01", "15"}, {9.9f, "00", "09"}, {600.f, "10", "00"}, {59.99f, "00", "59"}, {0.5f, "00", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        // Set before Boot, because the level's time is taken over during start-up and the first
        // frame; a later change here would come too late for this round.
        levelTime = c.timer;
        Boot();
        engine_->Step(0.f);  // the first frame takes the level's time and shows it
        EXPECT_FLOAT_EQ(rules->timer, c.timer);
        EXPECT_EQ(rules->minsText->text, c.minutes);
        EXPECT_EQ(rules->secondsText->text, c.seconds);
    }
}

TEST_F(ParkingLevel, CountdownRunsOnGameTimeAndTimesOutOnce) {
    levelTime = 1.f;
    Boot();
    StepSeconds(0.5f);
    EXPECT_NEAR(rules->timer, 0.5f, 0.02f);
    EXPECT_FALSE(rules->finished);
    // 0.5 s and 0.6 s add up to 1.1 s on a 1 s level, so the timer stands near -0.1 while both
    // labels must still read 00.
    StepSeconds(0.6f);
    EXPECT_LT(rules->timer, 0.f);
    EXPECT_EQ(rules->minsText->text, "00") << "the overshoot below zero is not shown";
    EXPECT_EQ(rules->secondsText->text, "00");
    // The loss is checked only after these further frames, so the test does not pin down the exact
    // frame in which it is declared.
    StepSeconds(0.6f);
    EXPECT_TRUE(rules->lost);
    EXPECT_TRUE(rules->finished);
    EXPECT_EQ(lostReason->text, "TIME OUT");
    EXPECT_EQ(PlayerProfile::FaildParks, 1);
    // Another second with the timer below zero would raise the failure count again if the time-out
    // were handled on each frame.
    StepSeconds(1.f);
    EXPECT_EQ(PlayerProfile::FaildParks, 1) << "the time-out is handled once";
}

TEST_F(ParkingLevel, TheFrameThatTimesOutDoesNotAlsoFinish) {
    levelTime = 0.01f;
    Boot();
    // Parked, stopped and in neutral meets the finish conditions in the same frame in which the
    // 0.01 s run out. The time-out has to win: no success, no coins and no pass key for level 4.
    rules->SetParkedState(true, 98.f);
    StopInNeutral();
    Step();
    EXPECT_EQ(lostReason->text, "TIME OUT");
    EXPECT_EQ(PlayerProfile::SuccessParks, 0);
    EXPECT_EQ(PlayerProfile::PlayerCoins, 0);
    EXPECT_FALSE(PrefKeys::PassedLevel.Has(4));
    // Ten more frames with the car still parked show that a lost level cannot be finished
    // afterwards.
    Step(10);
    EXPECT_EQ(PlayerProfile::SuccessParks, 0);
}

TEST_F(ParkingLevel, NothingRunsUntilTheLevelIsLoaded) {
    levelTime = 0.1f;
    Boot();
    // Cleared after Boot, so the rules are running but see an unloaded level. One second is ten
    // times the level's 0.1 s, enough for a time-out if the countdown ran.
    loader->LevelLoaded = false;
    StepSeconds(1.f);
    EXPECT_FALSE(rules->lost);
    EXPECT_EQ(lostReason->text, "");
}

namespace {

// One combination of car and input state, with the expected finish and guide visibility. The two
// results are separate: a car moving at 0.2 neither finishes nor shows the guide, while a held
// finger blocks the finish and leaves the guide on.
struct FinishCase {
    const char* what;
    float speed;
    bool neutral;
    bool fingerHeld;
    bool releaseO;
    bool finishes;
    bool guideShown;
};

}  // namespace

TEST_F(ParkingLevel, FinishNeedsParkedStoppedNeutralOrOAndNoPointerHeld) {
    const FinishCase cases[] = {
        {"in neutral, stopped", 0.f, true, false, false, true, false},
        {"finger still on the screen", 0.f, true, true, false, false, true},
        {"moving at 0.2", 0.2f, true, false, false, false, false},
        {"not in neutral", 0.f, false, false, false, false, true},
        {"O released", 0.f, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        Step();
        rules->SetParkedState(true, 97.5f);
        // Written for each case, so the rows with false really are out of neutral and can finish
        // only through the O key.
        car->NGear = c.neutral;
        if (c.fingerHeld) Input::SetTouchCount(1);
        if (c.releaseO) {
            // It is the release that counts, so O is held through one whole frame and let go
            // before the next; without the Step in between no frame would see it down.
            Input::SetKey("O", true);
            Roll(c.speed);
            Step();
            Input::SetKey("O", false);
        }
        // The speed is given again right before the frame that is judged, as the O case has
        // already run one frame since the last Roll.
        Roll(c.speed);
        Step();
        EXPECT_EQ(rules->finished, c.finishes);
        EXPECT_EQ(PlayerProfile::SuccessParks, c.finishes ? 1 : 0);
        EXPECT_EQ(guide->activeSelf(), c.guideShown);
        // The next case expects a success count of exactly 0 or 1, so input and profile start
        // afresh. DeleteAll also removes the keys this level is started with, which is why offline
        // mode, test car 0 and level 4 are written again.
        Input::Reset();
        ResetProfile();
        engine::PlayerPrefs::DeleteAll();
        PrefKeys::IsOffline.Set();
        PrefKeys::IsTestCar.Set(0);
        PrefKeys::currentLevel.Set(4);
    }
}

TEST_F(ParkingLevel, LiftingTheFingerFinishes) {
    Boot();
    Step();
    rules->SetParkedState(true, 97.5f);
    StopInNeutral();
    Input::SetTouchCount(1);
    // Five frames with everything but the finger in order show that the finish waits; the first
    // frame without a touch then completes it.
    Step(5);
    EXPECT_FALSE(rules->finished);
    Input::SetTouchCount(0);
    Step();
    EXPECT_TRUE(rules->finished);
    EXPECT_FALSE(car->canControl) << "the finish takes control from the car";
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(ParkingLevel, NeutralWithoutParkHidesTheGuide) {
    Boot();
    // Thirty units away from the spot, the car is in neutral but not parked.
    car->transform()->SetPosition(kSpotPosition + Vector3{0.f, 0.1f, -30.f});
    Step();
    // Switched on by hand after the first frame, so that finding it off below proves the neutral
    // frame hid it.
    guide->SetActive(true);
    StopInNeutral();
    Step();
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(rules->finished);
}

TEST_F(ParkingLevel, RewardsAreRandomWithinTheirRangesPlusTheTimeBonus) {
    Boot();
    Step();
    // FinishLevel draws new random awards on each direct call, so forty rounds sample the ranges.
    // The bonus is measured against the coins held before the round, since the awards add up.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int coins = PlayerProfile::PlayerCoins;
        // Set again each round so the bonus stays the same: 12.7 s is cut to 12, and 12 times 2
        // coins is 24.
        rules->timer = 12.7f;
        rules->FinishLevel();
        EXPECT_GE(rules->TempXP, 200);
        EXPECT_LE(rules->TempXP, 599);
        EXPECT_GE(rules->TempCoins, 1000);
        EXPECT_LE(rules->TempCoins, 3999);
        EXPECT_EQ(PlayerProfile::PlayerCoins - coins, rules->TempCoins + 24) << "12.7 s left give 24 bonus coins";
    }
}

// The seconds that count for the bonus stop at 1e9, two coins each. Doubling 1.2e9 would give
// 2.4e9, past the int limit of 2147483647, while the capped 2000000000 still leaves room for the
// random coins. A timer that is not a number earns 0.
TEST_F(ParkingLevel, AHugeTimerSetFromOutsideNeitherOverflowsTheBonusNorTheDisplay) {
    struct Case {
        float timer;
        int bonus;
    };
    for (Case c : {Case{1.2e9f, 2000000000}, Case{3e38f, 2000000000}, Case{std::nanf(""), 0}}) {
        SCOPED_TRACE(c.timer);
        Boot();
        rules->timer = c.timer;
        rules->FinishLevel();
        EXPECT_EQ(static_cast<long long>(PlayerProfile::PlayerCoins) - rules->TempCoins, c.bonus);
        // The check above takes the whole balance as this round's gain, and a second bonus on top
        // of 2000000000 would overflow the int.
        PlayerProfile::PlayerCoins = 0;
    }
    // The display has the same cap: 1e9 / 60 is 16666666.67, and floats of that size hold whole
    // numbers only, which gives 16666667.
    levelTime = 3e38f;
    Boot();
    Step();
    EXPECT_EQ(rules->minsText->text, "16666667") << "what a float holds of 1e9 s, in minutes";
}

TEST_F(ParkingLevel, XpMultiplierDoublesTheExperience) {
    PrefKeys::XpMultiplier.Set();
    Boot();
    Step();
    for (int round = 0; round < 40; ++round) {
        const int levelBefore = PlayerProfile::Level, expBefore = PlayerProfile::Exp;
        rules->FinishLevel();
        // Doubling the plain range of 200 to 599 gives even values from 400 to 1198.
        EXPECT_EQ(rules->TempXP % 2, 0);
        EXPECT_GE(rules->TempXP, 400);
        EXPECT_LE(rules->TempXP, 1198);
        // A level is worth 1000 experience, so a gain that crosses a level still adds up. Going
        // from 900 to 300 with one level more is 1000 + 300 - 900 = 400.
        const int gained = (PlayerProfile::Level - levelBefore) * 1000 + PlayerProfile::Exp - expBefore;
        EXPECT_EQ(gained, rules->TempXP) << "the doubled value is credited";
    }
}

TEST_F(ParkingLevel, FirstFinishWritesTheProgressKeys) {
    Boot();
    Step();
    rules->timer = 12.7f;
    rules->FinishLevel();
    // The fixture plays level 4, and no star was lost, so the full three are stored.
    EXPECT_EQ(PrefKeys::PassedLevel.Get(4), 1);
    EXPECT_EQ(PrefKeys::StarsLevel.Get(4), 3);
    EXPECT_EQ(PrefKeys::LastCurrentLevel.Get(), 5) << "one past the highest level finished";
    EXPECT_EQ(PlayerProfile::CompletedLevelsTotal, 1);
    EXPECT_EQ(PlayerProfile::CompletedLevels, 1);
    EXPECT_EQ(PlayerProfile::SuccessParks, 1);

    // What the finish credited is in the progress file, not only in memory.
    const int coins = PlayerProfile::PlayerCoins, exp = PlayerProfile::Exp;
    // Clears the values in memory, so that what Load brings back can only come from storage.
    ResetProfile();
    PlayerProfile::Load();
    EXPECT_EQ(PlayerProfile::PlayerCoins, coins);
    EXPECT_EQ(PlayerProfile::Exp, exp);
    EXPECT_EQ(PlayerProfile::CompletedLevelsTotal, 1);
}

namespace {

// Progress stored before a repeated finish of level 4 and what must remain after it. Both values
// keep the higher side: stars from the stored count and the new one, the last level from the
// stored one and 5.
struct RepeatCase {
    int storedStars;
    int collisions;
    int expectedStars;
    int storedLastLevel;
    int expectedLastLevel;
};

}  // namespace

TEST_F(ParkingLevel, RepeatedFinishKeepsTheBestStarsAndCountsTheLevelOnce) {
    const RepeatCase cases[] = {
        {2, 0, 3, 3, 5},  // better stars, a lower level reached before
        {3, 2, 3, 7, 7},  // worse stars, a higher level reached before
        {0, 1, 2, 5, 5},
    };
    for (const auto& c : cases) {
        // Gives each row its own number in a failure message: 20, 32 and 1.
        SCOPED_TRACE(c.storedStars * 10 + c.collisions);
        PrefKeys::PassedLevel.Set(4, 1);
        PrefKeys::StarsLevel.Set(4, c.storedStars);
        PrefKeys::LastCurrentLevel.Set(c.storedLastLevel);
        // Level 4 already has its pass key, so this total must stay at 6 instead of growing to 7.
        PlayerProfile::CompletedLevelsTotal = 6;
        Boot();
        Step();
        // Stands in for collisions, each costing one of the three stars. Two of them leave 1,
        // which must not replace a stored 3.
        rules->starsCount -= c.collisions;
        rules->FinishLevel();
        EXPECT_EQ(PrefKeys::StarsLevel.Get(4), c.expectedStars);
        EXPECT_EQ(PrefKeys::LastCurrentLevel.Get(), c.expectedLastLevel);
        EXPECT_EQ(PlayerProfile::CompletedLevelsTotal, 6);
        EXPECT_EQ(PlayerProfile::CompletedLevels, 0);
    }
}

// With twelve entries the valid levels are 0 to 11 and the highest last level is 12. A stored
// current level of the int maximum is read as 11, so adding one gives 12 instead of overflowing. A
// stored last level of -5 simply loses to 5.
TEST_F(ParkingLevel, AFinishReadsTheStoredLevelsIntoTheCatalogue) {
    struct Case {
        int currentLevel, storedLastLevel;
        int passedLevel, expectedLastLevel;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    const Case cases[] = {
        {kMax, 3, 11, 12},  // the last level of the catalogue, and no overflow past it
        {4, kMax, 4, 12},   // one past the catalogue's last level at most
        {4, -5, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.currentLevel) + " " + std::to_string(c.storedLastLevel));
        // Removed first, so that the pass found afterwards was written by this finish and not by
        // an earlier row.
        PrefKeys::PassedLevel.Delete(c.passedLevel);
        PrefKeys::currentLevel.Set(c.currentLevel);
        PrefKeys::LastCurrentLevel.Set(c.storedLastLevel);
        Boot();
        auto* catalogue = GameObject::Create("Catalogue")->AddComponent<LevelScript>();
        // Default entries are enough here, as the number of levels sets the limits.
        catalogue->levels.resize(12);
        Step();
        rules->FinishLevel();
        EXPECT_EQ(PrefKeys::PassedLevel.Get(c.passedLevel), 1);
        EXPECT_EQ(PrefKeys::LastCurrentLevel.Get(), c.expectedLastLevel);
    }
}

// Finite reports are limited to 0 to 100, so 150 becomes 100. Infinity is not treated as a large
// value: like NaN it is kept as 0.
TEST_F(ParkingLevel, ParkedReportKeepsAccuracyWithinZeroToHundred) {
    Boot();
    const std::pair<float, float> cases[] = {
        {97.4f, 97.4f}, {150.f, 100.f}, {-3.f, 0.f}, {NAN, 0.f}, {INFINITY, 0.f},
    };
    for (auto [reported, kept] : cases) {
        rules->SetParkedState(true, reported);
        EXPECT_TRUE(rules->isParked);
        EXPECT_FLOAT_EQ(rules->percent, kept) << reported;
    }
    rules->SetParkedState(false, 0.f);
    EXPECT_FALSE(rules->isParked);
    EXPECT_EQ(rules->percent, 0.f);
}

TEST_F(ParkingLevel, WinAndLooseObjectsEndTheLevel) {
    Boot();
    GameObject* win = GameObject::Create("Win");
    GameObject* loose = GameObject::Create("Loose");
    // Both start hidden, so their being active later is the work of IsWin and IsLoose.
    win->SetActive(false);
    loose->SetActive(false);
    rules->winObject = win;
    rules->looseObject = loose;
    rules->IsWin();
    EXPECT_TRUE(rules->finished);
    EXPECT_TRUE(win->activeSelf());
    rules->IsLoose();
    EXPECT_TRUE(loose->activeSelf());
}

TEST_F(ParkingLevel, ResultScreenGetsTheAwardsAndTheWholeSecondsLeft) {
    Boot();
    // These labels are attached after Boot and before the finish that fills them.
    hud->FinishCoins = Label("FinishCoins");
    hud->FinishTime = Label("FinishTime");
    hud->FinishExp = Label("FinishExp");
    Step();
    rules->timer = 12.7f;
    rules->FinishLevel();
    // The result screen fills in over time, so the labels are read after 14 s of stepping.
    StepSeconds(14.f);
    // This label holds the bonus coins rather than the seconds, and the coins label shows the
    // random award without that bonus.
    EXPECT_EQ(hud->FinishTime->text, "24") << "12 whole seconds, two coins each";
    EXPECT_EQ(hud->FinishCoins->text, std::to_string(rules->TempCoins));
    EXPECT_EQ(hud->FinishExp->text, std::to_string(rules->TempXP));
}

// A full disk when the level is won: the awards and the first pass are taken back whole, the
// result screen says so in place of the coins and counts nothing, the level stays to be passed
// for the first time, and the doubled reward is not given.
TEST_F(ParkingLevel, AwardsThatCannotBeSavedAreTakenBackNeitherShownNorDoubled) {
    Boot();
    hud->FinishCoins = Label("FinishCoins");
    hud->FinishTime = Label("FinishTime");
    hud->FinishExp = Label("FinishExp");
    Step();
    PlayerProfile::Save();
    // The encoded text stands for the whole profile, so one comparison catches any field that was
    // not restored.
    const std::string before = PlayerProgressFile::Encode(ProfileNow());
    rules->timer = 12.7f;
    // The disk is full just for the finish. Later frames and the doubled reward run with a working
    // disk, so they could save and must still change nothing.
    engine::SimulateFullDisk(true);
    rules->FinishLevel();
    engine::SimulateFullDisk(false);
    EXPECT_EQ(PlayerProgressFile::Encode(ProfileNow()), before);
    EXPECT_EQ(PrefKeys::PassedLevel.Get(4), 0) << "a first pass again next time";
    StepSeconds(14.f);
    EXPECT_EQ(hud->FinishCoins->text, PlayerProfile::kNotSavedNotice);
    EXPECT_EQ(hud->FinishTime->text, "0");
    EXPECT_EQ(hud->FinishExp->text, "0");

    hud->x2Rewards();
    EXPECT_EQ(PlayerProgressFile::Encode(ProfileNow()), before);
    EXPECT_EQ(hud->FinishCoins->text, PlayerProfile::kNotSavedNotice);
}
