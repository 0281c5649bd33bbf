/*
 * Plays level 0 twice and level 7 once in the real game: a successful parking, a timeout and a
 * loss by collisions. Each test hands a script and starting preferences to e2e::RunGame and checks
 * the exit code first. LoadProfileOf then brings the saved progress into the static PlayerProfile,
 * and PrefsAfter reads the preferences. Both need the Result alive, because its data folder is
 * removed with it. PlayerProfile is shared by the tests of one process, so its fields mean
 * something only after LoadProfileOf.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/PlayerProfile.hpp"
#include "engine/core/Application.hpp"
#include "tests/e2e/RunGame.hpp"

namespace {

// The first single-player level, as the level list hands it over; the very first level asks for
// the driving controls first.
const char* kLevelZero =
    R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":0},"LastSelectedCar":{"i":0}})";

// Goes in front of the level 0 scripts only. Level 7 starts with PassedLevel_0 set and its script
// has no such click.
const char* kPickControls = "seconds 0.5\nclick LevelCanvas/FirstControls/Window/Buttons/Arrows\n";

// The text that the last "show" printed for the object at `path`.
std::string Shown(const std::string& output, const std::string& path) {
    // The space and quote end the path, so a longer path that merely starts the same doesn't
    // match. For a line ending in Exp/Value "350" the result is 350.
    const std::string key = path + " \"";
    const size_t at = output.rfind(key);
    // An empty result makes std::stoi throw in the caller, so a missing value fails the test
    // instead of counting as 0.
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return output.substr(from, output.find('"', from) - from);
}

// The progress file the run wrote, read back as the next start of the game would.
void LoadProfileOf(const e2e::Result& r) {
    // Clears what an earlier test in this process may have loaded, so that the counts checked
    // afterwards come from this run's file.
    PlayerProfile::PlayerCoins = PlayerProfile::Exp = PlayerProfile::SuccessParks = PlayerProfile::FaildParks = 0;
    PlayerProfile::CompletedLevelsTotal = 0;
    PlayerProfile::Level = 1;
    engine::Application::SetPersistentDataPath(r.dataDir);
    PlayerProfile::Load();
}

}  // namespace

TEST(ParkingLevel, LevelZeroParkedInNeutralCreditsTheRewardsAndThePassKeys) {
    const std::string script = std::string(kPickControls) +
                               "seconds 7\n"   // fade-in and the start routine
                               "touch down\n"  // a finger on the screen all along
                               "key down UpArrow\nseconds 2\nkey up UpArrow\n"
                               "key down DownArrow\nseconds 0.5\nkey up DownArrow\n"
                               "key down N\nframes 1\nkey up N\n"
                               "seconds 2\n"
                               "show\n"
                               "expect LevelCanvas/PressToPark \"SHIFT TO NEUTRAL TO PARK\"\n"
                               "touch up\n"
                               "seconds 14\n"  // the whole result sequence
                               "show\n"
                               "expect \"LevelCanvas/FinishPanel/Window/Title\" \"LEVEL COMPLETE\"\n";
    e2e::Result r = e2e::RunGame(script, kLevelZero);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("SUCCESS PARK"), std::string::npos) << r.output;
    // A second match after the first would mean the rewards sequence had started twice.
    const size_t finish = r.output.find("SUCCESS PARK");
    EXPECT_EQ(r.output.find("SUCCESS PARK", finish + 1), std::string::npos) << "the level finishes once";
    // The first `show` runs while the finger is down, so its prompt has to come before the finish.
    // If the prompt was never printed, find gives npos, which is larger than any position, and the
    // check fails too.
    EXPECT_LT(r.output.find("LevelCanvas/PressToPark"), finish) << "no finish while the finger is held";

    const int coins = std::stoi(Shown(r.output, "LevelCanvas/FinishPanel/Window/Body/Coins/Value"));
    const int bonus = std::stoi(Shown(r.output, "LevelCanvas/FinishPanel/Window/Body/TimeBonus/Value"));
    const int exp = std::stoi(Shown(r.output, "LevelCanvas/FinishPanel/Window/Body/Exp/Value"));
    EXPECT_GE(coins, 1000);
    EXPECT_LE(coins, 3999);
    EXPECT_GE(exp, 200);
    EXPECT_LE(exp, 599);
    // The script parks about 12 s after the controls are chosen. At two coins a second, 108 s left
    // would give 216, above the bound of 200, and the bonus is always even.
    EXPECT_GT(bonus, 2 * 100) << "parked with more than 100 of the 120 s left";
    EXPECT_EQ(bonus % 2, 0);

    LoadProfileOf(r);
    // The folder was fresh, so the saved balance is exactly the two amounts shown: 1500 coins and
    // a bonus of 216 would be stored as 1716.
    EXPECT_EQ(PlayerProfile::PlayerCoins, coins + bonus);
    EXPECT_EQ(PlayerProfile::Exp, exp);
    EXPECT_EQ(PlayerProfile::SuccessParks, 1);
    EXPECT_EQ(PlayerProfile::CompletedLevelsTotal, 1);
    EXPECT_GT(PlayerProfile::ParkPercent, 90.f);
    EXPECT_LE(PlayerProfile::ParkPercent, 100.f);

    const nlohmann::json prefs = e2e::PrefsAfter(r);
    // PrefsAfter returns a discarded value for a missing or broken file, so this stops the test
    // before the keys are looked up.
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["PassedLevel_0"]["i"], 1);
    EXPECT_EQ(prefs["StarsLevel_0"]["i"], 3);
    // Passing level 0 moves the current level on to 1.
    EXPECT_EQ(prefs["LastCurrentLevel"]["i"], 1);
}

TEST(ParkingLevel, TimeRunsOutOnLevelZero) {
    // One second more than the level's 120 s, with no driving at all.
    const std::string script = std::string(kPickControls) +
                               "seconds 121\n"
                               "show\n"
                               "expect LevelCanvas/LostPanel/Window/Body/Reason \"TIME OUT\"\n";
    e2e::Result r = e2e::RunGame(script, kLevelZero);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    LoadProfileOf(r);
    EXPECT_EQ(PlayerProfile::FaildParks, 1);
    EXPECT_EQ(PlayerProfile::SuccessParks, 0);
    const nlohmann::json prefs = e2e::PrefsAfter(r);
    // A loss is counted in the profile but must not leave a pass key or move the current level on.
    EXPECT_FALSE(prefs.contains("PassedLevel_0"));
    EXPECT_FALSE(prefs.contains("LastCurrentLevel"));
}

// Level 7 lines a barrier, a cone and a container up ahead of the start.
TEST(ParkingLevel, ThreeCrashesLoseLevelSeven) {
    // PassedLevel_0 marks a player who has already driven, so this run goes straight to driving.
    const std::string prefs =
        R"({"NextScene":{"s":"Harbour"},"IsOffline":{"i":1},"currentLevel":{"i":7},"LastSelectedCar":{"i":0},)"
        R"("PassedLevel_0":{"i":1}})";
    const std::string script =
        "seconds 7\n"
        // Through the open barrier into the cone and the container; back off, and into it again.
        "key down UpArrow\nseconds 7\nkey up UpArrow\n"
        "key down DownArrow\nseconds 2\nkey up DownArrow\n"
        "key down UpArrow\nseconds 3\nkey up UpArrow\n"
        "show\n"
        "expect LevelCanvas/Collisions/Count 3/3\n"
        "expect LevelCanvas/LostPanel/Window/Body/Reason \"MAX COLLISIONS\"\n";
    e2e::Result r = e2e::RunGame(script, prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    LoadProfileOf(r);
    EXPECT_EQ(PlayerProfile::FaildParks, 1);
    EXPECT_EQ(PlayerProfile::SuccessParks, 0);
    EXPECT_FALSE(e2e::PrefsAfter(r).contains("PassedLevel_7"));
}
