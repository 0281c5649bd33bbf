// The career list as a player meets it through the real program: DRIVE, CAREER, then a card.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/RunGame.hpp"

namespace {

const char* const kOpenList =
    "seconds 1\n"
    "click GarageCanvas/Drive\n"
    "click GarageCanvas/Modes/Career\n"
    "seconds 1\n";

std::string Card(int n) { return "\"GarageCanvas/Levels/Content/LevelCard " + std::to_string(n) + "\""; }

}  // namespace

TEST(LevelListEndToEnd, ANewPlayerPlaysTheSecondLevelFromItsCard) {
    e2e::Result r = e2e::RunGame(std::string(kOpenList) +
                                 "show\n"
                                 "expect " +
                                 Card(0) +
                                 "/Title \"SEASON 1\"\n"
                                 "expect " +
                                 Card(0) +
                                 "/MapTitle \"PARKING LOT\"\n"
                                 "hidden " +
                                 Card(0) +
                                 "/Lock\n"
                                 "hidden " +
                                 Card(1) + "/Lock\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A locked card is on the screen, refuses the click, and shows its lock.
    EXPECT_NE(r.output.find("button GarageCanvas/Levels/Content/LevelCard 2 \"SEASON 3\" (locked)"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("state  GarageCanvas/Levels cards season 1 play, season 2 play, season 3 locked"),
              std::string::npos)
        << r.output;
    // What a card says besides its title is on the screen too: the map it plays in.
    EXPECT_NE(r.output.find("text   GarageCanvas/Levels/Content/LevelCard 0/MapTitle \"PARKING LOT\"\n"),
              std::string::npos)
        << r.output;

    e2e::RunIn(
        r, std::string(kOpenList) + "click " + Card(1) + "\nseconds 1\nexpect PlayerCanvas/LevelNumber \"LEVEL 2\"\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    e2e::RunIn(r, std::string(kOpenList) + "click " + Card(2) + "\n");
    EXPECT_EQ(r.exitCode, 1) << "a locked card does not respond: " << r.output;
}

TEST(LevelListEndToEnd, PassedLevelsShowTheirStarsAndASkippedOneNone) {
    e2e::Result r =
        e2e::RunGame(std::string(kOpenList) + "show\n", R"({"first":{"i":1},"LastCurrentLevel":{"i":2},)"
                                                        R"("PassedLevel_0":{"i":1},"StarsLevel_0":{"i":3},)"
                                                        R"("PassedLevel_1":{"i":1},"StarsLevel_1":{"i":2},)"
                                                        R"("PassedLevel_2":{"i":1},"StarsLevel_2":{"i":0}})");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Scrolled to the second card; the third, skipped, has no stars.
    EXPECT_NE(r.output.find("state  GarageCanvas/Levels cards season 2 stars 2/3, season 3, season 4 play, "
                            "season 5 locked, season 6 locked\n"),
              std::string::npos)
        << r.output;
    // A passed card with stars has no map title to show; the skipped one shows its map.
    EXPECT_EQ(r.output.find("LevelCard 1/MapTitle"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("text   GarageCanvas/Levels/Content/LevelCard 2/MapTitle \"PARKING LOT\"\n"),
              std::string::npos)
        << r.output;
}

TEST(LevelListEndToEnd, TheLastCardIsReachedByScrollingAndStartsTheLastLevel) {
    e2e::Result r = e2e::RunGame(std::string(kOpenList) +
                                     "slide GarageCanvas/Levels/Scrollbar 1\n"
                                     "expect " +
                                     Card(11) +
                                     "/Title \"SEASON 12\"\n"
                                     "click " +
                                     Card(11) +
                                     "\n"
                                     "seconds 1\n"
                                     "expect PlayerCanvas/LevelNumber \"LEVEL 12\"\n",
                                 R"({"first":{"i":1},"LastCurrentLevel":{"i":11}})");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
