/*
 * Plays one scripted test drive from prepared preferences and judges it from three sides: the
 * script's own expect lines, the order of scenes in the output, and the preferences left
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/e2e/RunGame.hpp"

// What the garage's test-drive button leaves behind for car 2, by a player who has driven before
// (the very first drive stops for the control choice).
TEST(TestDrive, CarTwoDrivesTheCityForAMinuteAndReturnsToTheGarageByItself) {
    const std::string prefs =
        R"({"IsTestCar":{"i":2},"IsOffline":{"i":1},"NextScene":{"s":"BigCity"},"PassedLevel_0":{"i":1}})";
    // One second in, the timer shows 59, and fifty later 09. Ten more make 61 s, past the full
    // minute, so TIME OUT shows; the last six leave time for the return to the garage.
    const std::string script =
        "seconds 1\n"
        "show\n"
        "expect PlayerCanvas/LevelNumber \"TEST DRIVE\"\n"
        "expect PlayerCanvas/TestTimer/Seconds 59\n"
        "seconds 50\n"
        "expect PlayerCanvas/TestTimer/Seconds 09\n"
        "seconds 10\n"
        "show\n"
        "expect PlayerCanvas/TimeOut \"TIME OUT\"\n"
        "seconds 6\n"
        "show\n"
        "expect GarageCanvas/Title GARAGE\n";
    e2e::Result r = e2e::RunGame(script, prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t city = r.output.find("scene: BigCity");
    const size_t garage = r.output.find("scene: GarageScene");
    ASSERT_NE(city, std::string::npos) << r.output;
    ASSERT_NE(garage, std::string::npos) << r.output;
    EXPECT_LT(city, garage);
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;
    // The traffic runs around the test car from its start.
    const size_t traffic = r.output.find("state  TrafficStarter traffic ", city);
    // A missing traffic line gives npos, the largest size_t, so it fails this check as well.
    EXPECT_LT(traffic, garage) << r.output;
    EXPECT_NE(r.output.find(" of 15 cars", traffic), std::string::npos);
    EXPECT_NE(r.output.find("state  Traffic/Junctions/Junction "), std::string::npos) << "the lights near the car";

    const nlohmann::json after = e2e::PrefsAfter(r);
    // contains() is false for anything but an object, so without this check the two absent keys
    // below would prove nothing.
    ASSERT_TRUE(after.is_object());
    EXPECT_FALSE(after.contains("IsTestCar")) << "the test car was spawned, which consumes the key";
    EXPECT_FALSE(after.contains("NextScene"));
    EXPECT_EQ(after["DRIFT"]["i"], 0);
}
