// A finger through the real program: it turns the garage's turntable, and the on-screen
// steering wheel steers the car.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/RunGame.hpp"

namespace {

// The turntable's angles, in the order `show` printed them.
std::vector<std::string> Views(const std::string& output) {
    std::vector<std::string> views;
    const std::regex line("state  CameraPivot (view -?[0-9]+ deg, [a-z]+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        views.push_back((*it)[1]);
    return views;
}

}  // namespace

TEST(FingerEndToEnd, DraggingTheTurntableTurnsTheViewAroundTheCar) {
    e2e::Result r = e2e::RunGame(
        "seconds 1\n"
        "touch down GarageCanvas/Turntable\n"
        "frames 2\nshow\n"
        // A tenth of the screen to the right in one frame: 100 x 10 degrees a second for a frame.
        "drag 0.6\n"
        "frames 1\nshow\n"
        "seconds 1\nshow\n"
        "touch up\n"
        "seconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> views = Views(r.output);
    ASSERT_EQ(views.size(), 4u) << r.output;
    auto degrees = [&](size_t i) { return std::stoi(views[i].substr(5)); };
    EXPECT_NE(views[0].find("held"), std::string::npos);
    EXPECT_NEAR(degrees(1) - degrees(0), 17, 1) << "the view follows the finger";
    EXPECT_EQ(views[2], views[1]) << "a resting finger holds the view";
    EXPECT_NEAR(degrees(3) - degrees(2), 10, 1) << "let go, it spins on the way it was dragged";
    EXPECT_NE(views[3].find("turning"), std::string::npos);
}

TEST(FingerEndToEnd, TheSteeringWheelSteersTheCarIntoTheConesOnTheRight) {
    // Level 1 is a lane of cones; straight ahead touches none of them.
    const std::string prefs =
        R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":1},"PassedLevel_0":{"i":1},)"
        R"("first":{"i":1},"ArrowsButtons":{"i":0}})";
    const std::string drive = "seconds 6\nkey down UpArrow\n";
    const std::string rest = "seconds 2.5\nkey up UpArrow\nseconds 1\nshow\n";

    e2e::Result straight = e2e::RunGame(drive + rest + "expect LevelCanvas/Collisions/Count 0/3\n", prefs);
    EXPECT_EQ(straight.exitCode, 0) << straight.output;

    e2e::Result steered = e2e::RunGame(drive +
                                           "touch down LevelCanvas/Controls/SteeringWheel\n"
                                           "drag 0.65\n" +
                                           rest +
                                           "expect LevelCanvas/Collisions/Count 1/3\n"
                                           "touch up\nseconds 1\nshow\n",
                                       prefs);
    EXPECT_EQ(steered.exitCode, 0) << steered.output;
    const size_t turned = steered.output.find("state  LevelCanvas/Controls/SteeringWheel steering wheel 200 deg right");
    EXPECT_NE(turned, std::string::npos) << steered.output;
    EXPECT_EQ(steered.output.find("deg right", steered.output.find('\n', turned)), std::string::npos)
        << "let go, the wheel is back in the middle";
}
