#include <gtest/gtest.h>

#include "app/runner/HeldKeys.hpp"
#include "app/runner/LiveHud.hpp"
#include "app/runner/ScriptRunner.hpp"

using runner::HeldKeys;

namespace {

constexpr HeldKeys::Axis kPedals = 1, kSteering = 2;

// One byte a terminal sends, or a look at what is held.
struct KeyEvent {
    double at;
    const char* key;  ///< null: only expire at `at`
    HeldKeys::Axis axis;
};

std::string Feed(HeldKeys& keys, const std::vector<KeyEvent>& events) {
    std::string log;
    for (const KeyEvent& e : events) {
        for (const std::string& k : keys.Expire(e.at)) log += "-" + k + " ";
        if (!e.key) continue;
        std::vector<std::string> released;
        const bool fresh = keys.Press(e.key, e.axis, e.at, released);
        for (const std::string& k : released) log += "-" + k + " ";
        if (fresh) log += "+" + std::string(e.key) + " ";
    }
    return log;
}

// A key held on a terminal: one byte, then after `delay` one every `interval` up to `until`.
std::vector<KeyEvent> Repeats(const char* key, HeldKeys::Axis axis, double from, double until, double delay = 0.5,
                              double interval = 1.0 / 30) {
    std::vector<KeyEvent> events{{from, key, axis}};
    for (double t = from + delay; t <= until; t += interval) events.push_back({t, key, axis});
    return events;
}

runner::ScreenItem Text(const std::string& path, const std::string& text) {
    return {"text", path, runner::Quote(text), text, false};
}
runner::ScreenItem Button(const std::string& path, const std::string& label, bool pressable = true) {
    return {"button", path, runner::Quote(label) + (pressable ? "" : " (locked)"), label, pressable};
}

}  // namespace

TEST(HeldKeys, AFirstPressHoldsThroughTheRepeatDelayAndRepeatsHoldBriefly) {
    struct Case {
        const char* what;
        double delay;  ///< the terminal's repeat delay; 0: a single tap
        double releasedAt;
        std::string log;
    };
    const Case cases[] = {
        {"a tap holds for the first hold", 0, 0.61, "+UpArrow -UpArrow "},
        {"a tap is still held just before the first hold ends", 0, 0.59, "+UpArrow "},
        // Repeats from the delay to 2 s: held without a gap, let go 0.13 s after the last.
        {"held for two seconds", 0.5, 2.2, "+UpArrow -UpArrow "},
        {"held for two seconds on a terminal with a longer delay", 0.6, 2.2, "+UpArrow -UpArrow "},
        {"still held right after the last repeat", 0.5, 2.05, "+UpArrow "},
    };
    for (const Case& c : cases) {
        HeldKeys keys;
        std::vector<KeyEvent> events =
            c.delay > 0 ? Repeats("UpArrow", kPedals, 0, 2.0, c.delay) : std::vector<KeyEvent>{{0, "UpArrow", kPedals}};
        for (double t = 0.05; t < c.releasedAt; t += 0.05) events.push_back({t, nullptr, 0});
        std::sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.at < b.at; });
        events.push_back({c.releasedAt, nullptr, 0});
        EXPECT_EQ(Feed(keys, events), c.log) << c.what;
    }
}

TEST(HeldKeys, KeysOfOneAxisReleaseEachOtherAndARepeatingKeyStaysWithTheNextOne) {
    HeldKeys keys;
    // Gas held (repeating), then steering pressed: the terminal repeats only the steering now, but
    // the gas stays held with it; the brake lets the gas go at once.
    std::vector<KeyEvent> events = Repeats("UpArrow", kPedals, 0, 1.0);
    for (const KeyEvent& e : Repeats("LeftArrow", kSteering, 1.05, 2.0)) events.push_back(e);
    EXPECT_EQ(Feed(keys, events), "+UpArrow +LeftArrow ");
    EXPECT_TRUE(keys.Held("UpArrow"));
    EXPECT_EQ(Feed(keys, {{2.05, "DownArrow", kPedals}}), "-UpArrow +DownArrow ");
    EXPECT_EQ(Feed(keys, {{2.1, "RightArrow", kSteering}}), "-LeftArrow +RightArrow ");
    // The steering stopped with the press of the brake: it goes when the brake does.
    EXPECT_EQ(Feed(keys, {{2.9, nullptr, 0}}), "-DownArrow -RightArrow ");
    EXPECT_EQ(keys.ReleaseAll(), std::vector<std::string>{});
}

TEST(HeldKeys, ATappedKeyIsNotCarriedByTheNextOne) {
    HeldKeys keys;
    // A tap of the gas and then a long steer: the gas goes after its first hold.
    std::vector<KeyEvent> events{{0, "UpArrow", kPedals}};
    for (const KeyEvent& e : Repeats("RightArrow", kSteering, 0.1, 3.0)) events.push_back(e);
    events.push_back({0.7, nullptr, 0});
    std::sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.at < b.at; });
    EXPECT_EQ(Feed(keys, events), "+UpArrow +RightArrow -UpArrow ");
    EXPECT_EQ(keys.ReleaseAll(), std::vector<std::string>{"RightArrow"});
}

TEST(LiveHud, TellsTheLevelCountdownCollisionsCarSpotAndNotices) {
    runner::ScreenShot shot{"ParkingLot",
                            {Text("PlayerCanvas/Dashboard/Speed/Units", "7"),
                             Text("LevelCanvas/Timer/Minutes", "01"),
                             Text("LevelCanvas/Timer/Seconds", "52"),
                             Text("LevelCanvas/Collisions/Title", "COLLISIONS"),
                             Text("LevelCanvas/Collisions/Count", "1/3"),
                             Text("LevelCanvas/PressToPark", "SHIFT TO NEUTRAL TO PARK"),
                             Text("LevelCanvas/FinishPanel/Window/Title", "LEVEL COMPLETE"),
                             Text("LevelCanvas/FinishPanel/Window/Body/Coins/Title", "COINS"),
                             Button("LevelCanvas/PauseButton", "PAUSE"),
                             Text("PlayerCanvas/LevelNumber", "LEVEL 1"),
                             {"car", "CarParent/Kiro Hatch(Clone)", "7 km/h D", "", false}}};
    EXPECT_EQ(runner::HudLines(shot, runner::SpotState{true, 97.43f}),
              (std::vector<std::string>{"ParkingLot   LEVEL 1   time 01:52   COLLISIONS 1/3", "car 7 km/h D",
                                        "spot: all four corners of the car inside, accuracy 97.4 %",
                                        "SHIFT TO NEUTRAL TO PARK", "LEVEL COMPLETE"}));
    // The garage: no level, no car, no spot; its title and its banner.
    runner::ScreenShot garage{"GarageScene",
                              {Text("GarageCanvas/Title/Text", "GARAGE"), Text("GarageCanvas/Info/Coins", "2.0K"),
                               Text("GarageCanvas/Notification/Panel/Text", "AMAZING NEW CAR!")}};
    EXPECT_EQ(runner::HudLines(garage, std::nullopt),
              (std::vector<std::string>{"GarageScene", "GARAGE", "AMAZING NEW CAR!"}));
    EXPECT_EQ(runner::HudLines({"ParkingLot", {}}, runner::SpotState{})[1], "spot: the car is not inside");
}

TEST(LiveHud, NumbersThePressableButtonsWithOneDigitOrTwo) {
    runner::ScreenShot shot{"GarageScene",
                            {Button("C/Prev", "<"),
                             Button("C/Locked", "LVL 0", false),
                             {"toggle", "C/Sound", "on", "SOUND", true},
                             Button("C/Ok", "OK")}};
    const std::vector<runner::LiveButton> few = runner::ButtonsOf(shot);
    ASSERT_EQ(few.size(), 4u);
    EXPECT_EQ(few[0].number + " " + few[0].label, "1 <");
    EXPECT_EQ(few[1].number + " " + few[1].label, " LVL 0");
    EXPECT_EQ(few[2].number + " " + few[2].label, "2 SOUND (on)");
    EXPECT_EQ(few[3].number + " " + few[3].path, "3 C/Ok");

    for (int i = 0; i < 8; ++i) shot.items.push_back(Button("C/More " + std::to_string(i), "MORE"));
    const std::vector<runner::LiveButton> many = runner::ButtonsOf(shot);
    EXPECT_EQ(many[0].number, "01");
    EXPECT_EQ(many.back().number, "11");

    runner::NumberEntry entry;
    EXPECT_EQ(entry.Digit('1', 2), std::nullopt);
    EXPECT_EQ(entry.pending(), "1");
    EXPECT_EQ(entry.Digit('1', 2), "11");
    EXPECT_EQ(entry.pending(), "");
    EXPECT_EQ(entry.Digit('3', 1), "3");
}

TEST(LiveHud, TheMapTakesWhatTheTerminalLeavesBesideThePanel) {
    // Wide terminals give the map their height, narrow ones their width; too small, no map.
    EXPECT_EQ(runner::LayoutFor(50, 160).mapColumns, 86);
    EXPECT_EQ(runner::LayoutFor(24, 80).mapColumns, 34);
    EXPECT_EQ(runner::LayoutFor(60, 100).mapColumns, 60);
    EXPECT_EQ(runner::LayoutFor(60, 100).panelColumn, 63);
    EXPECT_EQ(runner::LayoutFor(10, 80).mapColumns, 0);
}
