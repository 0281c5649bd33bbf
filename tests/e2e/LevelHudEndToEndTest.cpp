// The level HUD through the real program: the finish panel's counted lines and the way on to the
// next level; the lost panel of a timed-out level and the way back to the garage.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/PlayerProfile.hpp"
#include "engine/core/Application.hpp"
#include "tests/e2e/RunGame.hpp"

namespace {

// The quoted value of the last `show` line for that object path, or "" when none was printed.
std::string LastShown(const std::string& output, const std::string& path) {
    const std::regex line("  (?:text|button) +" + path + " \"([^\"]*)\"");
    std::string value;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) value = (*it)[1];
    return value;
}

const std::string kFinish = "LevelCanvas/FinishPanel/Window/Body/";

}  // namespace

TEST(LevelHudEndToEnd, AWonLevelCountsItsResultAndNextGoesToLevelOne) {
    const std::string prefs =
        R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":0},"LastSelectedCar":{"i":0}})";
    e2e::Result r = e2e::RunGame(R"(seconds 0.5
show
click LevelCanvas/FirstControls/Window/Buttons/Arrows
seconds 7
key down UpArrow
seconds 2
key up UpArrow
key down DownArrow
seconds 0.5
key up DownArrow
key down N
frames 1
key up N
seconds 1
show
seconds 14
show
click LevelCanvas/FinishPanel/Window/Buttons/Double
seconds 3
show
click LevelCanvas/FinishPanel/Window/Buttons/Double
seconds 3
click LevelCanvas/FinishPanel/Window/Buttons/Next
seconds 3
show
)",
                                 prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("text   LevelCanvas/FirstControls/Window/Title \"CHOOSE YOUR CONTROLS\""),
              std::string::npos)
        << r.output;
    const size_t next = r.output.find("> click LevelCanvas/FinishPanel/Window/Buttons/Next");
    ASSERT_NE(next, std::string::npos) << r.output;
    const size_t doubled = r.output.find("> click LevelCanvas/FinishPanel/Window/Buttons/Double");
    ASSERT_NE(doubled, std::string::npos) << r.output;
    const std::string won = r.output.substr(0, doubled);

    // Before the panel, the park-quality line; then the panel's lines counted to their ends.
    EXPECT_TRUE(std::regex_search(
        won, std::regex("text   LevelCanvas/ParkedText \"(PERFECT PARK !|AMAZING PARk !|GREAT PARk !|PARKED !)\"")))
        << won;
    EXPECT_NE(won.find("text   LevelCanvas/FinishPanel/Window/Title \"LEVEL COMPLETE\""), std::string::npos) << won;
    const std::string accuracy = LastShown(won, kFinish + "Accuracy/Value");
    EXPECT_TRUE(std::regex_match(accuracy, std::regex("[0-9]{1,3}\\.[0-9]%"))) << accuracy;
    const std::string xp = LastShown(won, kFinish + "Exp/Value");
    ASSERT_FALSE(xp.empty()) << won;
    EXPECT_EQ(LastShown(won, kFinish + "XPBar/Value"), xp + "/1000") << "a first finish: the bar holds the award";
    EXPECT_NE(LastShown(won, kFinish + "Coins/Value"), "0");
    EXPECT_NE(won.find("button LevelCanvas/FinishPanel/Window/Buttons/Double \"x2 REWARDS\""), std::string::npos);

    // The rewarded ad doubles the coin and XP lines, and the player owns the doubled figures,
    // once: the second press gives nothing more.
    const std::string twice = r.output.substr(doubled, next - doubled);
    const int coins = std::stoi(LastShown(won, kFinish + "Coins/Value"));
    const int bonus = std::stoi(LastShown(won, kFinish + "TimeBonus/Value"));
    EXPECT_EQ(LastShown(twice, kFinish + "Coins/Value"), std::to_string(2 * coins)) << twice;
    EXPECT_EQ(LastShown(twice, kFinish + "Exp/Value"), std::to_string(2 * std::stoi(xp))) << twice;
    engine::Application::SetPersistentDataPath(r.dataDir);
    PlayerProfile::Load();
    EXPECT_EQ(PlayerProfile::PlayerCoins, 2 * coins + bonus);
    EXPECT_EQ(PlayerProfile::Exp + (PlayerProfile::Level - 1) * 1000, 2 * std::stoi(xp)) << "a rank-up keeps the rest";

    // Next: through the loading scene into level 1, with a fresh HUD.
    const std::string after = r.output.substr(next);
    EXPECT_NE(after.find("PELK LOAD LEVEL 1"), std::string::npos) << after;
    EXPECT_NE(after.find("scene: ParkingLot"), std::string::npos) << after;
    EXPECT_EQ(after.find("FinishPanel", 60), std::string::npos) << after;
}

// Level 11 has the shortest countdown (45 s): it runs out, and the lost panel's menu button goes
// back to the garage through the loading scene.
TEST(LevelHudEndToEnd, ATimedOutLevelsMenuGoesToTheGarage) {
    const std::string prefs =
        R"({"NextScene":{"s":"Downtown"},"IsOffline":{"i":1},"currentLevel":{"i":11},"PassedLevel_0":{"i":1}})";
    e2e::Result r = e2e::RunGame(R"(seconds 50
show
expect LevelCanvas/LostPanel/Window/Body/Reason TIME OUT
click LevelCanvas/LostPanel/Window/Buttons/Menu
seconds 3
show
)",
                                 prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t menu = r.output.find("> click LevelCanvas/LostPanel/Window/Buttons/Menu");
    ASSERT_NE(menu, std::string::npos);
    const std::string lost = r.output.substr(0, menu);
    EXPECT_NE(lost.find("text   LevelCanvas/LostPanel/Window/Title \"LEVEL FAILED\""), std::string::npos) << lost;
    EXPECT_NE(lost.find("button LevelCanvas/LostPanel/Window/Buttons/Skip \"SKIP LEVEL\""), std::string::npos);
    EXPECT_NE(r.output.find("scene: GarageScene", menu), std::string::npos) << r.output.substr(menu);
}

TEST(LevelHudEndToEnd, TheSettingsPanelSaysWhichControlsAreChosen) {
    const std::string prefs =
        R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":1},"PassedLevel_0":{"i":1}})";
    e2e::Result r = e2e::RunGame(R"(seconds 1
show
click LevelCanvas/PauseButton
click LevelCanvas/PausePanel/Window/Buttons/Settings
seconds 0.5
show
click LevelCanvas/SettingsPanel/Window/Body/Steering/Wheel
click LevelCanvas/SettingsPanel/Window/Body/Gas/Normal
show
)",
                                 prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t open = r.output.find("> click LevelCanvas/PausePanel/Window/Buttons/Settings");
    const size_t changed = r.output.find("> click LevelCanvas/SettingsPanel/Window/Body/Steering/Wheel");
    ASSERT_NE(open, std::string::npos) << r.output;
    ASSERT_NE(changed, std::string::npos) << r.output;
    const std::string line = "state  LevelCanvas gas ";
    EXPECT_EQ(r.output.substr(0, open).find(line), std::string::npos) << "nothing to say while the panel is shut";
    EXPECT_NE(r.output.substr(open, changed - open).find(line + "gradual, steering arrows\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.substr(changed).find(line + "normal, steering wheel\n"), std::string::npos) << r.output;
}
