// The garage as a player meets it, through the real program, each case on a fresh data folder,
// with the progress file and the preferences read back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/PlayerProgressFile.hpp"
#include "tests/e2e/ProgressFiles.hpp"
#include "tests/e2e/RunGame.hpp"

namespace {

using Values = PlayerProgressFile::Values;
using Record = PlayerProfile::CarCustomization;

using e2e::ProgressAfter;
using e2e::ProgressBytes;
using e2e::WritePrefs;
using e2e::WriteProgress;

/// A record of a car bought earlier, painted `r g b`.
std::shared_ptr<Record> Painted(float r, float g, float b) {
    auto record = std::make_shared<Record>();
    record->BodyR = r;
    record->BodyG = g;
    record->BodyB = b;
    // Wheel 0 counts as owned, so a test that wants an odd wheel has to write one in itself.
    record->OwnedTires = {0};
    return record;
}

/// A player who has played before: car 0 owned and current.
Values Returning(int coins) {
    Values v;
    v.PlayerCoins = coins;
    // This is the paint of a fresh car 0, shown as #D9261A: 0.85 x 255 is 216.75, rounded to 217
    // or D9, and likewise 38 gives 26 and 26 gives 1A.
    v.CarCustomizationData[0] = Painted(0.85f, 0.15f, 0.1f);
    return v;
}

// `first` and `LastSelectedCar` hold what a first launch leaves behind. They go together with the
// progress file from Returning, which owns car 0; with a car that is not owned the start would
// rewrite the key.
const char* const kReturningPrefs = R"({"first":{"i":1},"LastSelectedCar":{"i":0},"PassedLevel_0":{"i":1}})";

// The search goes on one character after the start of each match, so overlapping matches count
// separately: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Level 0 from its card, driven into the spot and won, as the demo does it.
const char* const kWinLevelZero =
    "seconds 1\n"
    "click GarageCanvas/Drive\n"
    "click GarageCanvas/Modes/Career\n"
    "seconds 0.1\n"
    "click \"GarageCanvas/Levels/Content/LevelCard 0\"\n"
    "seconds 1\n"
    "click LevelCanvas/FirstControls/Window/Buttons/Arrows\n"
    "seconds 7\n"
    "key down UpArrow\nseconds 2\nkey up UpArrow\n"
    "key down DownArrow\nseconds 0.5\nkey up DownArrow\n"
    "key down N\nframes 1\nkey up N\n"
    "seconds 14\n"
    "expect LevelCanvas/FinishPanel/Window/Title \"LEVEL COMPLETE\"\n";

}  // namespace

// Starts on an empty folder with no preferences given, so all that is shown and stored here comes
// from the program's own first-launch setup.
TEST(Garage, FirstLaunchGivesTwoThousandCoinsAndCarZero) {
    e2e::Result r = e2e::RunGame(
        "seconds 2\n"
        "show\n"
        "expect GarageCanvas/Info/CarCounter \"1 / 4\"\n"
        "expect GarageCanvas/Info/ModelName \"Kiro Hatch\"\n"
        "expect GarageCanvas/Info/Coins 2.0K\n"
        "expect GarageCanvas/Notification/Panel/Text \"AMAZING NEW CAR!\"\n"
        "expect GarageCanvas/NameWindow/Title \"ENTER YOUR NAME\"\n"
        "expect GarageCanvas/Drive DRIVE\n"
        "hidden GarageCanvas/Buy\n"
        "hidden GarageCanvas/Locked\n"
        "seconds 6\n"
        "hidden GarageCanvas/Notification\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("look   Showroom/SpawnPoint/Kiro Hatch(Clone) paint #D9261A"), std::string::npos)
        << r.output;

    // The gift has to reach the file as well as the screen: a car that was only displayed would be
    // missing at the next start.
    const Values v = ProgressAfter(r);
    EXPECT_EQ(v.PlayerCoins, 2000);
    ASSERT_EQ(v.CarCustomizationData.size(), 1u);
    EXPECT_TRUE(v.CarCustomizationData.count(0));
    // The script touches no settings, so these are the defaults that a first launch writes out
    // itself.
    const nlohmann::json prefs = e2e::PrefsAfter(r);
    EXPECT_EQ(prefs["first"]["i"], 1);
    EXPECT_FLOAT_EQ(prefs["volume"]["f"].get<float>(), 0.7f);
    EXPECT_EQ(prefs["Gradual"]["i"], 1);
    EXPECT_EQ(prefs["ArrowsButtons"]["i"], 1);
    EXPECT_EQ(prefs["LastSelectedCar"]["i"], 0);
    EXPECT_EQ(prefs["FreeRideMode"]["i"], 0);
}

// The reward for a win is not fixed here. The test takes what the first run stored and asks the
// second start to leave it the same, so it keeps working when rewards are tuned.
TEST(Garage, ProgressSurvivesARestart) {
    e2e::Result r = e2e::RunGame(kWinLevelZero);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Decoded before RunIn, because the second start works on the same file.
    const Values won = ProgressAfter(r);
    EXPECT_EQ(won.CompletedLevelsTotal, 1);
    EXPECT_GT(won.PlayerCoins, 2000);
    EXPECT_GT(won.Exp, 0);

    e2e::RunIn(r, "seconds 2\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Values again = ProgressAfter(r);
    EXPECT_EQ(again.PlayerCoins, won.PlayerCoins);
    EXPECT_EQ(again.Exp, won.Exp);
    EXPECT_EQ(again.CompletedLevelsTotal, 1);
    EXPECT_EQ(again.SuccessParks, won.SuccessParks);
    EXPECT_EQ(again.CarCustomizationData.size(), 1u);
    // At a start the label shows whole thousands, rounded down by the integer division: 2500 coins
    // read "2K". Once the balance changes during a run it has one decimal, such as "2.5K" or
    // "0.0K", so expectations on this label depend on when they are made.
    EXPECT_NE(r.output.find("Info/Coins \"" + std::to_string(won.PlayerCoins / 1000) + "K\""), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("AMAZING NEW CAR!"), std::string::npos) << "car 0 is owned already";
}

// Prev on the first car leads to the fourth, and three Nexts from the second lead through the
// third and fourth back to the first. At the stops checked, a car not owned offers its price and
// Buy while an owned current car offers Drive; the two sets must not show together.
TEST(Garage, BrowsingWrapsAroundAndShowsTheBuyStripOfACarNotOwned) {
    e2e::Result r = e2e::RunGame(
        "seconds 1\n"
        "click GarageCanvas/CarPanel/Prev\n"
        "expect GarageCanvas/Info/CarCounter \"4 / 4\"\n"
        "expect GarageCanvas/Info/ModelName \"Brum Van\"\n"
        "expect GarageCanvas/PriceBox/Price 12000\n"
        "expect GarageCanvas/Buy BUY\n"
        "hidden GarageCanvas/Select\n"
        "hidden GarageCanvas/Drive\n"
        "hidden GarageCanvas/CustomBar\n"
        "click GarageCanvas/CarPanel/Next\n"
        "expect GarageCanvas/Info/CarCounter \"1 / 4\"\n"
        "expect GarageCanvas/Drive DRIVE\n"
        "hidden GarageCanvas/Buy\n"
        "hidden GarageCanvas/PriceBox\n"
        "click GarageCanvas/CarPanel/Next\n"
        "expect GarageCanvas/Info/CarCounter \"2 / 4\"\n"
        "expect GarageCanvas/PriceBox/Price 3000\n"
        "click GarageCanvas/CarPanel/Next\n"
        "click GarageCanvas/CarPanel/Next\n"
        "click GarageCanvas/CarPanel/Next\n"
        "expect GarageCanvas/Info/CarCounter \"1 / 4\"\n"
        "seconds 1\n"
        "show\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(e2e::PrefsAfter(r)["LastSelectedCar"]["i"], 0) << "browsing never changes the current car";
}

// One click goes straight from the third car to the current one, not a step at a time. A second
// click, with the current car already on show, must change nothing.
TEST(Garage, BackReturnsFromBrowsingToTheCurrentCar) {
    e2e::Result r = e2e::RunGame(
        "seconds 1\n"
        "click GarageCanvas/CarPanel/Next\n"
        "click GarageCanvas/CarPanel/Next\n"
        "expect GarageCanvas/Info/CarCounter \"3 / 4\"\n"
        "click GarageCanvas/Back\n"
        "expect GarageCanvas/Info/CarCounter \"1 / 4\"\n"
        "expect GarageCanvas/Info/ModelName \"Kiro Hatch\"\n"
        "expect GarageCanvas/Drive DRIVE\n"
        "hidden GarageCanvas/Buy\n"
        "click GarageCanvas/Back\n"
        "expect GarageCanvas/Info/CarCounter \"1 / 4\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(Garage, ARefusedPurchaseLeavesTheProgressFileAsItWas) {
    // The baseline run also browses to car 1, so the click on Buy is the main difference between
    // it and the run below. Car 1 costs 3000 and a first launch gives 2000.
    e2e::Result r = e2e::RunGame("seconds 1\nclick GarageCanvas/CarPanel/Next\nseconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string before = ProgressBytes(r);
    // Two missing files would compare as equal, so the baseline must hold something for the
    // comparison at the end to mean anything.
    ASSERT_FALSE(before.empty());

    e2e::RunIn(r,
               "seconds 1\n"
               "click GarageCanvas/CarPanel/Next\n"
               "click GarageCanvas/Buy\n"
               "expect GarageCanvas/Notification/Panel/Text \"NOT ENOUGH MONEY\"\n"
               "expect GarageCanvas/Buy BUY\n"
               "seconds 1\n"
               "expect GarageCanvas/Info/Coins 2K\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Not Enough money show notification"), std::string::npos) << r.output;
    EXPECT_EQ(ProgressBytes(r), before);
}

// Holding exactly the price is the edge of the rule: 3000 coins must buy a car for 3000 and leave
// 0. A strict comparison in the purchase would refuse it.
TEST(Garage, BuyingCarOneWithExactlyItsPriceMakesItCurrentForTheNextStart) {
    // The folder is filled before the first start, since the program is to find this state when it
    // comes up.
    e2e::Result r = e2e::FreshData();
    WriteProgress(r, Returning(3000));
    WritePrefs(r, kReturningPrefs);
    e2e::RunIn(r,
               "seconds 1\n"
               "click GarageCanvas/CarPanel/Next\n"
               "click GarageCanvas/Buy\n"
               "expect GarageCanvas/Notification/Panel/Text \"AMAZING NEW CAR!\"\n"
               "seconds 1\n"
               "expect GarageCanvas/Info/Coins 0.0K\n"
               "expect GarageCanvas/Drive DRIVE\n"
               "hidden GarageCanvas/Buy\n"
               "hidden GarageCanvas/Select\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Values v = ProgressAfter(r);
    EXPECT_EQ(v.PlayerCoins, 0);
    ASSERT_EQ(v.CarCustomizationData.size(), 2u);
    EXPECT_TRUE(v.CarCustomizationData.count(0) && v.CarCustomizationData.count(1));
    // Buying is enough to make the car current; the script never clicks Select. The start below
    // therefore opens on the second car.
    EXPECT_EQ(e2e::PrefsAfter(r)["LastSelectedCar"]["i"], 1);

    e2e::RunIn(r,
               "seconds 1\n"
               "expect GarageCanvas/Info/CarCounter \"2 / 4\"\n"
               "expect GarageCanvas/Info/ModelName \"Vela Sedan\"\n"
               "expect GarageCanvas/Drive DRIVE\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ProgressAfter(r).CarCustomizationData.size(), 2u);
}

TEST(Garage, StoredPaintIsShownAndKeptAtEveryStart) {
    e2e::Result r = e2e::FreshData();
    Values v = Returning(500);
    // A colour unlike the usual paint of car 0, so that a start which put the standard paint back
    // would be noticed.
    v.CarCustomizationData[0] = Painted(0.1f, 0.9f, 0.2f);
    WriteProgress(r, v);
    WritePrefs(r, kReturningPrefs);
    // The second pass reads whatever the first one left, which catches a start that shows the
    // right colour but stores another.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        e2e::RunIn(r, "seconds 1\nshow\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // 0.1, 0.9 and 0.2 times 255 are 25.5, 229.5 and 51, rounded to 26, 230 and 51, or 1A, E6
        // and 33.
        EXPECT_NE(r.output.find("Kiro Hatch(Clone) paint #1AE633"), std::string::npos) << r.output;
        // Holds the shared pointer itself, because the decoded values it came from are gone at the
        // end of this statement.
        const auto record = ProgressAfter(r).CarCustomizationData.at(0);
        EXPECT_FLOAT_EQ(record->BodyR, 0.1f);
        EXPECT_FLOAT_EQ(record->BodyG, 0.9f);
        EXPECT_FLOAT_EQ(record->BodyB, 0.2f);
    }
}

// Both catalogues have four entries, so car 9 and wheel 99 lie outside them. The garage has to
// open on entry 0 of each instead of failing.
TEST(Garage, IndicesOutsideTheCataloguesFallBackWithOneLogLine) {
    e2e::Result r = e2e::FreshData();
    Values v = Returning(500);
    // The wheel is made both worn and owned, so the fallback cannot come from the car merely not
    // owning it.
    v.CarCustomizationData[0]->LastTires = 99;
    v.CarCustomizationData[0]->OwnedTires = {99};
    WriteProgress(r, v);
    WritePrefs(r, R"({"first":{"i":1},"LastSelectedCar":{"i":9},"PassedLevel_0":{"i":1}})");
    e2e::RunIn(r,
               "seconds 1\nshow\nexpect GarageCanvas/Info/CarCounter \"1 / 4\"\nexpect GarageCanvas/Drive DRIVE\n"
               // The wheel panel opens on the wheel the car wears, not on the one the file names.
               "click GarageCanvas/CustomBar/Wheels\n"
               "expect GarageCanvas/WheelsPanel/Counter \"1 / 4\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Exactly one line: none would hide the damaged data from whoever reads the log, and more
    // would mean that the check repeats itself while the garage runs.
    EXPECT_EQ(Count(r.output, "LastSelectedCar 9 is not in the car catalogue"), 1u) << r.output;
    EXPECT_EQ(Count(r.output, "wheel 99 is not in the wheel catalogue"), 1u) << r.output;
    EXPECT_NE(r.output.find("wheel \"Wheel Steel\""), std::string::npos) << r.output;
    // The fallback car is also written back, so the bad index does not outlive this start.
    EXPECT_EQ(e2e::PrefsAfter(r)["LastSelectedCar"]["i"], 0);
}

// Preferences that name a car of the catalogue the progress file does not own (a progress file
// lost while the preferences stayed): the garage shows car 0 to drive, as for an index outside the
// catalogue, rewrites the key and says so once.
TEST(Garage, ACarNotOwnedIsNeverTheCarToDrive) {
    struct Case {
        // Names the row in the trace of a failed expectation.
        const char* what;
        // When false, no progress file is written at all and the preferences stand alone.
        bool progressKept;
        int stored;
    };
    // Cars 2 and 3 are both within the catalogue of four, so a range check alone would let them
    // through; only ownership rules them out.
    const Case cases[] = {{"car 2 was never bought", true, 2}, {"the progress file was lost", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Result r = e2e::FreshData();
        if (c.progressKept) WriteProgress(r, Returning(500));
        WritePrefs(r, R"({"first":{"i":1},"LastSelectedCar":{"i":)" + std::to_string(c.stored) + "}}");
        e2e::RunIn(r,
                   "seconds 1\n"
                   "expect GarageCanvas/Info/ModelName \"Kiro Hatch\"\n"
                   "expect GarageCanvas/Drive DRIVE\n"
                   "hidden GarageCanvas/Buy\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string warning = "LastSelectedCar " + std::to_string(c.stored) + " is not an owned car";
        EXPECT_EQ(Count(r.output, warning), 1u) << r.output;
        EXPECT_EQ(e2e::PrefsAfter(r)["LastSelectedCar"]["i"], 0);
        // In the row without a progress file, the program itself has to have granted car 0 and
        // saved it.
        EXPECT_TRUE(ProgressAfter(r).CarCustomizationData.count(0)) << "car 0 is the player's";

        e2e::RunIn(r, "seconds 1\nexpect GarageCanvas/Drive DRIVE\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, warning), 0u) << "the key was rewritten";
    }
}

// The drive uses car 1, which is shown but not owned, while car 0 stays current. That is why the
// garage reads "1 / 4" on return and not the car just driven.
TEST(Garage, TestDriveOfTheShownCarEndsInTheCityAndComesBack) {
    e2e::Result r = e2e::RunGame(
        "seconds 1\n"
        "click GarageCanvas/CarPanel/Next\n"
        "click GarageCanvas/CarPanel/TestDrive\n"
        "seconds 6\n"
        "show\n"
        "expect PlayerCanvas/LevelNumber \"TEST DRIVE\"\n"
        "seconds 62\n"
        "seconds 6\n"
        "show\n"
        "expect GarageCanvas/Title GARAGE\n"
        "expect GarageCanvas/Info/CarCounter \"1 / 4\"\n",
        R"({"PassedLevel_0":{"i":1}})");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t reward = r.output.find("GIVE REWARD ONUSEREARNED");
    const size_t city = r.output.find("scene: BigCity");
    // The garage scene is also announced when the program starts, so the search begins at the city
    // to find the return and not that first line.
    const size_t back = r.output.find("scene: GarageScene", city);
    ASSERT_NE(reward, std::string::npos) << r.output;
    ASSERT_NE(city, std::string::npos) << r.output;
    ASSERT_NE(back, std::string::npos) << r.output;
    EXPECT_LT(reward, city) << "the drive waits for the ad's reward";
    EXPECT_NE(r.output.find("car    Vela Sedan(Clone)", city), std::string::npos) << "the car shown, not owned";
    const nlohmann::json prefs = e2e::PrefsAfter(r);
    // None of these keys may be left once the drive is over.
    EXPECT_FALSE(prefs.contains("IsTestCar"));
    EXPECT_FALSE(prefs.contains("IsOffline"));
    EXPECT_FALSE(prefs.contains("NextScene"));
}

TEST(Garage, StatisticsAndCareerFromAPreparedFile) {
    // Everything else in the prepared file is the same in both passes, so the number of completed
    // levels alone decides between the figures and the invitation to play. The career percentage
    // is expected in either case.
    for (const int completed : {3, 0}) {
        SCOPED_TRACE(completed);
        e2e::Result r = e2e::FreshData();
        Values v = Returning(2500);
        v.ParkPercent = 87.6f;
        v.SuccessParks = 5;
        v.FaildParks = 2;
        v.Level = 3;
        v.Exp = 400;
        v.GameProgress = 0.25f;
        v.CompletedLevelsTotal = completed;
        WriteProgress(r, v);
        WritePrefs(r, kReturningPrefs);
        const std::string window = "GarageCanvas/StatsPanel/Window/";
        const std::string views = completed ? "hidden " + window + "NoStats\n"
                                            : "hidden " + window + "ShowStats\nexpect " + window +
                                                  "NoStats \"PLAY A LEVEL TO SEE YOUR STATISTICS\"\n";
        e2e::RunIn(r,
                   "seconds 1\n"
                   "expect GarageCanvas/Info/Coins 2K\n"
                   "expect GarageCanvas/Info/Rank \"RANK 3\"\n"
                   "click GarageCanvas/MenuButton\n"
                   "click GarageCanvas/Menu/Buttons/Stats\n"
                   "click GarageCanvas/Career/Show\n"
                   "seconds 2\n"
                   "show\n" +
                       views + "expect GarageCanvas/Career/Percent 25%\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The figures below belong to the view that the pass with 0 completed levels expects to be
        // hidden.
        if (!completed) continue;
        const std::string stats = window + "ShowStats/";
        // The text rounds while the bar does not: 87.6 reads "88%" but fills 0.876. The 400
        // experience points at rank 3 fill 0.4 of their bar, a scale of 1000.
        for (const char* line : {"Accuracy \"88%\"", "SuccessParks \"5\"", "FailedParks \"2\"", "Rank \"RANK 3\"",
                                 "Progress \"25%\"", "AccuracyBar 0.876", "ProgressBar 0.25", "XpBar 0.4"})
            EXPECT_NE(r.output.find(stats + line), std::string::npos) << line << "\n" << r.output;
    }
}

// The widgets must take effect in the preferences as they are used, without the room being opened.
// The stored name "mike" is also turned into capitals when it is taken over as the room name.
TEST(Garage, OnlineRoomWidgetsWriteTheirPreferences) {
    const std::string prefs =
        R"({"first":{"i":1},"PlayerName":{"s":"mike"},"TrafficCars":{"i":1},"PassedLevel_0":{"i":1}})";
    e2e::Result r = e2e::RunGame(
        "seconds 1\n"
        "click GarageCanvas/Drive\n"
        "click GarageCanvas/Modes/Online\n"
        "click GarageCanvas/Online/NewRoom\n"
        "click \"GarageCanvas/Online/MapChoose/Map 1\"\n"
        "hidden GarageCanvas/Online/MapChoose\n"
        "click GarageCanvas/Online/RoomCreator/UseMyName\n"
        "expect GarageCanvas/Online/RoomCreator/RoomName MIKE\n"
        "type GarageCanvas/Online/RoomCreator/Password \"secret 1\"\n"
        "expect GarageCanvas/Online/RoomCreator/Password \"secret 1\"\n"
        "show\n",
        prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json after = e2e::PrefsAfter(r);
    // TrafficCars was set to 1 beforehand, so its absence proves that it was removed. IsOffline
    // was not set, so this one proves that nothing added it.
    EXPECT_FALSE(after.contains("TrafficCars"));
    EXPECT_FALSE(after.contains("IsOffline"));
    // The card "Map 1" is stored twice, by name and by number, and the two have to agree.
    EXPECT_EQ(after["map"]["s"], "Harbour");
    EXPECT_EQ(after["MapId"]["i"], 1);
    EXPECT_EQ(after["FreeRideMode"]["i"], 0);
}

// The first `show` records the state before any click, so the test proves that the lights start
// off and that the same button works both ways.
TEST(Garage, TheLightsButtonSwitchesTheShownCarsHeadlightsOnAndOff) {
    e2e::Result r = e2e::RunGame(
        "seconds 1\n"
        "show\n"
        "click GarageCanvas/CarPanel/Lights\n"
        "show\n"
        "click GarageCanvas/CarPanel/Lights\n"
        "show\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string car = "look   Showroom/SpawnPoint/Kiro Hatch(Clone) ";
    const size_t off = r.output.find(car);
    // Starting one character after the previous hit moves on to the next look line, so the offsets
    // follow the three shows in order.
    const size_t on = r.output.find(car, off + 1);
    const size_t offAgain = r.output.find(car, on + 1);
    ASSERT_NE(offAgain, std::string::npos) << r.output;
    // Cuts the text at the end of the line, so that a lights state printed for something else
    // further down cannot satisfy the expectation.
    auto line = [&](size_t at) { return r.output.substr(at, r.output.find('\n', at) - at); };
    EXPECT_NE(line(off).find(" lights off"), std::string::npos) << line(off);
    EXPECT_NE(line(on).find(" lights on"), std::string::npos) << line(on);
    EXPECT_NE(line(offAgain).find(" lights off"), std::string::npos) << line(offAgain);
}
