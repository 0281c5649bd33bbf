#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/e2e/RunGame.hpp"

// The demo that scripts/play runs: cold start, level 0 from its card, won, the next level, and
// back to the garage.
TEST(Career, ThePlayDemoRunsFromTheGarageThroughTwoLevelsBackToTheGarage) {
    std::ifstream in(QM_SOURCE_DIR "/scripts/demo.qms");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_FALSE(script.str().empty());
    e2e::Result r = e2e::RunGame(script.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("SUCCESS PARK"), std::string::npos) << r.output;

    const nlohmann::json after = e2e::PrefsAfter(r);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["currentLevel"]["i"], 1);
    EXPECT_EQ(after["PassedLevel_0"]["i"], 1);
    EXPECT_FALSE(after.contains("NextScene"));
}

// Skipping the last level, after the rewarded ad has paid, ends the career in the garage.
TEST(Career, SkippingTheLastLevelAfterTheRewardedAdReturnsToTheGarage) {
    const std::string prefs =
        R"({"NextScene":{"s":"Downtown"},"IsOffline":{"i":1},"currentLevel":{"i":11},"PassedLevel_0":{"i":1}})";
    const std::string script =
        "seconds 60\n"  // the start routine and the whole countdown of level 11
        "show\n"
        "expect LevelCanvas/LostPanel/Window/Body/Reason \"TIME OUT\"\n"
        "click LevelCanvas/LostPanel/Window/Buttons/Skip\n"
        "seconds 4\n"
        "show\n"
        "expect GarageCanvas/Title GARAGE\n";
    e2e::Result r = e2e::RunGame(script, prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t reward = r.output.find("GIVE REWARD ONUSEREARNED");
    const size_t skipped = r.output.find("LEVEL SKIPPED");
    ASSERT_NE(reward, std::string::npos) << r.output;
    ASSERT_NE(skipped, std::string::npos) << r.output;
    EXPECT_LT(reward, skipped) << "the skip waits for the reward";
    EXPECT_EQ(r.output.find("LEVEL SKIPPED", skipped + 1), std::string::npos);
    EXPECT_NE(r.output.find("SE ACABO EL JJUEGOooooOOoOoO"), std::string::npos);

    const nlohmann::json after = e2e::PrefsAfter(r);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["PassedLevel_11"]["i"], 1);
    EXPECT_EQ(after["currentLevel"]["i"], 11) << "currentLevel stays";
    EXPECT_FALSE(after.contains("NextScene"));
}
