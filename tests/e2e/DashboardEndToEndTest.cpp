// The driving dashboard through the real program: up to a cone in Harbour's level 8 (file 7), the parking
// sensor lights and beeps in drive, stays silent in neutral, and the gear reads 1, N and R.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/RunGame.hpp"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Half a second of frames, each one shown, so that a short beep cannot slip between two shows.
std::string ShownFrames() {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "frames 1\nshow\n";
    return s;
}

const char* const kBeep = "sound  PlayerCanvas/Dashboard/Beep \"Beep\"";

}  // namespace

TEST(DashboardEndToEnd, TheSensorBeepsNearAConeInDriveAndNotInNeutral) {
    // Level 7 puts a cone in the lane, 15 m ahead of the car.
    const std::string prefs =
        R"({"NextScene":{"s":"Harbour"},"IsOffline":{"i":1},"currentLevel":{"i":7},"PassedLevel_0":{"i":1},"first":{"i":1}})";
    e2e::Result r = e2e::RunGame(
        "seconds 6\n"
        "show\n"
        "hidden PlayerCanvas/Dashboard/Sensors\n"
        "expect PlayerCanvas/Dashboard/Gear 1\n"
        // Up to the cone and stop half a metre short of it, still in drive.
        "key down UpArrow\nseconds 3\nkey up UpArrow\n"
        "key down Space\nseconds 3\nkey up Space\n"
        "expect PlayerCanvas/Dashboard/Speed/Units 0\n"
        "expect PlayerCanvas/Dashboard/Gear 1\n" +
            ShownFrames() +
            "key down N\nframes 1\nkey up N\n"
            "expect PlayerCanvas/Dashboard/Gear N\n"
            "seconds 0.2\n" +  // a beep begun in drive plays out
            ShownFrames() +
            // The brake held at a standstill takes it out of neutral into reverse, away from the cone.
            "key down DownArrow\nseconds 1\n"
            "expect PlayerCanvas/Dashboard/Gear R\n"
            "key up DownArrow\n",
        prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t neutral = r.output.find("> expect PlayerCanvas/Dashboard/Gear \"N\" ok");
    ASSERT_NE(neutral, std::string::npos);
    const std::string drive = r.output.substr(0, neutral), inNeutral = r.output.substr(neutral);
    EXPECT_NE(drive.find("state  PlayerCanvas sensors front 0."), std::string::npos)
        << "the front sensor shows the cone";
    EXPECT_NE(drive.find("text   PlayerCanvas/Dashboard/Gear \"1\""), std::string::npos);
    EXPECT_GE(Count(drive, kBeep), 1u) << "in drive it beeps";
    EXPECT_NE(inNeutral.find(", back off, silent in neutral"), std::string::npos) << "the display stays on";
    EXPECT_EQ(Count(inNeutral.substr(0, inNeutral.find("> expect PlayerCanvas/Dashboard/Gear \"R\"")), kBeep), 0u)
        << "in neutral it is silent";
}
