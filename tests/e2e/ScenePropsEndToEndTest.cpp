#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/RunGame.hpp"

// Level 5 (file 4): the van drives up to the closed barrier in its lane, which rises before the
// van reaches it, and on to the spot between the containers without a collision.
TEST(ScenePropsEndToEnd, TheVanDrivesThroughLevelFivesBarrierWithoutACollision) {
    const std::string prefs =
        R"({"NextScene":{"s":"Harbour"},"IsOffline":{"i":1},"currentLevel":{"i":4},"LastSelectedCar":{"i":3},)"
        R"("PassedLevel_0":{"i":1}})";
    const std::string script =
        "seconds 6\n"
        "show\n"
        "key down W\nseconds 4.4\nkey up W\n"
        "key down S\nseconds 0.6\nkey up S\n"
        "show\n"
        "expect LevelCanvas/Collisions/Count 0/3\n";
    e2e::Result r = e2e::RunGame(script, prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string closed = "state  LevelObjects/ParkBarrier(Clone)/OpenTrigger barrier closed";
    const std::string open = "state  LevelObjects/ParkBarrier(Clone)/OpenTrigger barrier open";
    const size_t before = r.output.find(closed), after = r.output.find(open);
    ASSERT_NE(before, std::string::npos) << r.output;
    ASSERT_NE(after, std::string::npos) << r.output;
    EXPECT_LT(before, after);
    EXPECT_NE(r.output.find("CarParent/Brum Van(Clone)"), std::string::npos);
}

// Every spawn point of the city has a police car ahead in its lane; driving straight on meets it.
TEST(ScenePropsEndToEnd, TheTestDriveMeetsAPoliceCarAndItsSirenPlays) {
    const std::string prefs =
        R"({"IsTestCar":{"i":2},"IsOffline":{"i":1},"NextScene":{"s":"BigCity"},"PassedLevel_0":{"i":1}})";
    const std::string script =
        "seconds 1\n"
        "show\n"
        "key down W\nseconds 5\nkey up W\n"
        "seconds 1\n"
        "show\n";
    e2e::Result r = e2e::RunGame(script, prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t start = r.output.find("scene: BigCity");
    const size_t hit = r.output.find("scene: BigCity", start + 1);
    ASSERT_NE(hit, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("siren on", start), r.output.find("siren on", hit)) << "no siren before the hit";
    EXPECT_NE(r.output.find("siren on", hit), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"Siren\"", hit), std::string::npos) << "the siren is heard: " << r.output;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
}

namespace {

// The clock lines of a run's show output, in order.
std::vector<std::string> Clocks(const std::string& output) {
    std::vector<std::string> out;
    for (size_t at = output.find("SunPivot clock "); at != std::string::npos;
         at = output.find("SunPivot clock ", at + 1))
        out.push_back(output.substr(at + 9, output.find('\n', at) - at - 9));
    return out;
}

}  // namespace

// The scene clock starts at 16:26 and counts game minutes from the program's start: a map entered
// at once shows 16:27 and a minute more every 5 s; one entered a minute later has caught up.
TEST(ScenePropsEndToEnd, TheMapClockCountsFiveSecondMinutesFromTheProgramsStart) {
    const std::string prefs =
        R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":1},"PassedLevel_0":{"i":1}})";
    e2e::Result atOnce = e2e::RunGame("seconds 1\nshow\nseconds 5\nshow\nseconds 5\nshow\n", prefs);
    ASSERT_EQ(atOnce.exitCode, 0) << atOnce.output;
    EXPECT_EQ(Clocks(atOnce.output), (std::vector<std::string>{"clock 16:27", "clock 16:28", "clock 16:29"}));

    e2e::Result later = e2e::RunGame(
        "seconds 60\nclick GarageCanvas/Drive\nclick GarageCanvas/Modes/Career\nseconds 0.1\n"
        "click \"GarageCanvas/Levels/Content/LevelCard 0\"\nseconds 1\nshow\nseconds 5\nshow\n",
        R"({"PassedLevel_0":{"i":1}})");
    ASSERT_EQ(later.exitCode, 0) << later.output;
    EXPECT_EQ(Clocks(later.output), (std::vector<std::string>{"clock 16:39", "clock 16:40"}));
}
