// Car customisation as a player meets it in the garage, through the real program: each purchase
// is checked in the progress file and again on a second start on the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "garage/CarCustomize.hpp"
#include "tests/e2e/ProgressFiles.hpp"
#include "tests/e2e/RunGame.hpp"

namespace {

using Record = PlayerProfile::CarCustomization;
// A body or rim channel picked as 0 is expected in the file as this value, whereas a zero tint
// channel is expected as plain 0.
constexpr float kLeast = CarCustomize::kLeastChannel;

// Reads the progress file afresh on each call. The values live in a static so that the returned
// reference outlasts the call, but the next call replaces them: finish with one reference before
// calling again, and copy what has to be compared across runs.
const Record& CarZero(const e2e::Result& r) {
    static PlayerProgressFile::Values v;
    v = e2e::ProgressAfter(r);
    static const Record none;
    // A file without car 0 yields a blank record, so the caller's expectations fail with their
    // values instead of `at` throwing.
    return v.CarCustomizationData.count(0) ? *v.CarCustomizationData.at(0) : none;
}

bool Shows(const e2e::Result& r, const std::string& what) { return r.output.find(what) != std::string::npos; }

// The opening quote is left unclosed because the object's name contains a space. Each use has to
// add the rest of the path and the closing quote, as in kShown + "PlateUSA/Back\" ABCDEF".
const std::string kShown = "\"Showroom/SpawnPoint/Kiro Hatch(Clone)/Plates/";

// The first card of the level list, from the garage.
const std::string kLevelZero =
    "click GarageCanvas/Drive\nclick GarageCanvas/Modes/Career\nseconds 0.5\nclick "
    "\"GarageCanvas/Levels/Content/LevelCard 0\"\n";

// A first launch: 2000 coins and car 0, the name window closed.
const char* const kFirstLaunch = "seconds 2\nclick GarageCanvas/NameWindow/Ok\n";

// `rgb` is three channels from 0 to 1 with spaces between them, such as "1 0 0" for red. The
// script must already be in the garage with car 0 shown, and a paint job takes 900 coins, so the
// 2000 of a first launch pay for two.
std::string BuyPaint(const char* rgb) {
    return std::string("click GarageCanvas/CustomBar/Paint\n") + "pick GarageCanvas/PaintPanel/Picker " + rgb + "\n" +
           "click GarageCanvas/Buy\n"
           "expect GarageCanvas/Notification/Panel/Text \"JUST PAINTED!\"\n"
           "seconds 1\n";
}

}  // namespace

TEST(Customisation, PaintWithZeroChannelsSurvivesEveryStartAndReachesTheLevels) {
    e2e::Result r = e2e::RunGame(std::string(kFirstLaunch) + BuyPaint("1 0 0") + "show\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "Kiro Hatch(Clone) paint #FF0000")) << r.output;
    {
        // This reference stays good through the block because ProgressAfter, unlike CarZero, does
        // not touch the static values behind it.
        const Record& car = CarZero(r);
        EXPECT_FLOAT_EQ(car.BodyR, 1.f);
        EXPECT_FLOAT_EQ(car.BodyG, kLeast) << "a zero channel is kept as the least stored value";
        EXPECT_FLOAT_EQ(car.BodyB, kLeast);
        EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 1100);
    }

    // RunIn starts the program again on the data folder of `r`, and the exit code and output of
    // that new run are then read from the same `r`. Anything needed from the earlier run has to be
    // taken out before this call.
    e2e::RunIn(r, "seconds 1\nshow\n" + kLevelZero + "seconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "look   Showroom/SpawnPoint/Kiro Hatch(Clone) paint #FF0000")) << r.output;
    EXPECT_TRUE(Shows(r, "look   CarParent/Kiro Hatch(Clone) paint #FF0000")) << "the level's car\n" << r.output;
    EXPECT_FLOAT_EQ(CarZero(r).BodyG, kLeast) << "the start stored nothing else";

    // Black is the extreme case, with all three channels at zero. The file must hold the least
    // value for them, yet the start after this one must still show #000000, so that value has to
    // be small enough to round to 00. The second job brings the coins from 1100 to 200.
    e2e::RunIn(r, std::string("seconds 1\n") + BuyPaint("0 0 0"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    e2e::RunIn(r, "seconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "Kiro Hatch(Clone) paint #000000")) << r.output;
    EXPECT_FLOAT_EQ(CarZero(r).BodyR, kLeast);
    EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 200);
}

// The first wheel costs 1500 of the 2000 coins. The 500 left cannot pay the 3000 of the next one,
// which gives the refusal without any prepared file.
TEST(Customisation, AWheelIsBoughtThenASecondIsRefusedWithNothingChanged) {
    e2e::Result r = e2e::RunGame(std::string(kFirstLaunch) +
                                 "click GarageCanvas/CustomBar/Wheels\n"
                                 "expect GarageCanvas/WheelsPanel/Counter \"1 / 4\"\n"
                                 "click GarageCanvas/WheelsPanel/Next\n"
                                 "expect GarageCanvas/PriceBox/Price 1500\n"
                                 "click GarageCanvas/Buy\n"
                                 "expect GarageCanvas/Notification/Panel/Text \"PERFECT RIMS ADDED!\"\n"
                                 "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    {
        const Record& car = CarZero(r);
        // Stored wheel numbers start at 0 and the counter on the panel at 1, so the wheel that
        // reads "2 / 4" is kept as 1. Buying it both adds it to the owned list and puts it on the
        // car.
        EXPECT_EQ(car.LastTires, 1);
        EXPECT_EQ(car.TiresID, 1);
        EXPECT_NE(std::find(car.OwnedTires.begin(), car.OwnedTires.end(), 1), car.OwnedTires.end());
        EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 500);
    }
    // Whole file contents are compared later, so a change in a field that no expectation names
    // would be noticed too.
    const std::string bought = e2e::ProgressBytes(r);

    e2e::RunIn(r,
               "seconds 1\n"
               "show\n"
               "click GarageCanvas/CustomBar/Wheels\n"
               "expect GarageCanvas/WheelsPanel/Counter \"2 / 4\"\n"
               "click GarageCanvas/WheelsPanel/Next\n"
               "expect GarageCanvas/PriceBox/Price 3000\n"
               "click GarageCanvas/Buy\n"
               "expect GarageCanvas/Notification/Panel/Text \"NOT ENOUGH MONEY\"\n"
               "expect GarageCanvas/Buy BUY\n"
               "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "wheel \"Wheel Sport\"")) << r.output;
    EXPECT_EQ(e2e::ProgressBytes(r), bought);

    // The `show` of the run before came ahead of the refused purchase. Only another start proves
    // that the wheel tried on last was not kept.
    e2e::RunIn(r, "seconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "wheel \"Wheel Sport\"")) << r.output;
}

// The plate cuts and capitalises for display only: "abcdefgh" is shown as ABCDEF while the file
// keeps all eight small letters. A change that stored the shown form would lose what the player
// typed.
TEST(Customisation, AUsaPlateShowsSixCapitalsAndIsKeptWithTheTextAsTyped) {
    e2e::Result r = e2e::RunGame(std::string(kFirstLaunch) +
                                 "click GarageCanvas/CustomBar/Plate\n"
                                 "expect GarageCanvas/PriceBox/Price 2000\n"
                                 "type GarageCanvas/PlatePanel/PlateText abcdefgh\n"
                                 "click GarageCanvas/PlatePanel/USA\n"
                                 "frames 1\n"
                                 "expect " +
                                 kShown +
                                 "PlateUSA/Back\" ABCDEF\n"
                                 "click GarageCanvas/Buy\n"
                                 "expect GarageCanvas/Notification/Panel/Text \"PERSONALIZED PLATE!\"\n"
                                 "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CarZero(r).PlateText, "abcdefgh");
    // Type 1 is the USA plate; 0, which a car has before any plate is bought, is the EU one.
    EXPECT_EQ(CarZero(r).PlateType, 1);
    EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 0) << "the whole balance pays for it";

    // The start has to rebuild the plate from the stored type and text: both USA plates show it,
    // the EU plate is hidden, and the car spawned in level 0 wears it as well.
    e2e::RunIn(r,
               "seconds 1\n"
               "expect " +
                   kShown +
                   "PlateUSA/Front\" ABCDEF\n"
                   "expect " +
                   kShown +
                   "PlateUSA/Back\" ABCDEF\n"
                   "hidden " +
                   kShown + "PlateEU\"\n" + kLevelZero +
                   "seconds 1\n"
                   "expect \"CarParent/Kiro Hatch(Clone)/Plates/PlateUSA/Back\" ABCDEF\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CarZero(r).PlateText, "abcdefgh");
}

// Trying a plate on changes the shown car at once, so leaving the panel with Done has to put the
// EU plate back. With no text typed, both kinds of plate read Q-MRK.
TEST(Customisation, AUsaPlateTriedOnAndNotBoughtChangesNothing) {
    e2e::Result r = e2e::RunGame(std::string(kFirstLaunch) +
                                 "click GarageCanvas/CustomBar/Plate\n"
                                 "click GarageCanvas/PlatePanel/USA\n"
                                 "expect " +
                                 kShown +
                                 "PlateUSA/Back\" Q-MRK\n"
                                 "click GarageCanvas/PlatePanel/Done\n"
                                 "hidden " +
                                 kShown +
                                 "PlateUSA\"\n"
                                 "expect " +
                                 kShown +
                                 "PlateEU/Back\" Q-MRK\n"
                                 "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CarZero(r).PlateType, 0);
    // The text is optional, and an unset value is what tells a plate never personalised from one
    // with a stored text.
    EXPECT_FALSE(CarZero(r).PlateText.has_value());
    EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 2000);

    e2e::RunIn(r, "seconds 1\nhidden " + kShown + "PlateUSA\"\nexpect " + kShown + "PlateEU/Front\" Q-MRK\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CarZero(r).PlateType, 0);
}

// There is no click on Buy here: picking the colour and closing the panel is enough to store it,
// and the 2000 coins stay.
TEST(Customisation, RimColourIsFreeAndKept) {
    e2e::Result r = e2e::RunGame(std::string(kFirstLaunch) +
                                 "click GarageCanvas/CustomBar/Wheels\n"
                                 "pick GarageCanvas/WheelsPanel/Picker 0 0.5 1\n"
                                 "click GarageCanvas/WheelsPanel/Done\n"
                                 "seconds 1\n"
                                 "expect GarageCanvas/Info/Coins 2.0K\n"
                                 "show\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The channels 0, 0.5 and 1 become 00, 80 and FF, as 0.5 x 255 is 127.5 and rounds up to 128.
    EXPECT_TRUE(Shows(r, "rim #0080FF")) << r.output;
    EXPECT_FLOAT_EQ(CarZero(r).RimR, kLeast);
    EXPECT_FLOAT_EQ(CarZero(r).RimG, 0.5f);
    EXPECT_FLOAT_EQ(CarZero(r).RimB, 1.f);
    EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 2000);

    e2e::RunIn(r, "seconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Matching paint, glass and rim in one string shows that the rim colour came back without
    // disturbing the other two.
    EXPECT_TRUE(Shows(r, "Kiro Hatch(Clone) paint #D9261A glass #000000CC rim #0080FF")) << r.output;
}

// The picker supplies only red, green and blue. The alpha must stay at the CC that untinted glass
// has, which is 204 of 255, or 0.8. The tint takes 500 of the 2000 coins.
TEST(Customisation, ATintIsBoughtAndKeptWithTheGlassAlpha) {
    e2e::Result r = e2e::RunGame(std::string(kFirstLaunch) +
                                 "click GarageCanvas/CustomBar/Tint\n"
                                 "pick GarageCanvas/TintPanel/Picker 1 0 0\n"
                                 "click GarageCanvas/Buy\n"
                                 "expect GarageCanvas/Notification/Panel/Text \"SUCCESSFUL TINT!\"\n"
                                 "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FLOAT_EQ(CarZero(r).TintR, 1.f);
    EXPECT_FLOAT_EQ(CarZero(r).TintG, 0.f);
    EXPECT_EQ(e2e::ProgressAfter(r).PlayerCoins, 1500);

    e2e::RunIn(r, "seconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "Kiro Hatch(Clone) paint #D9261A glass #FF0000CC")) << r.output;
}

TEST(Customisation, ASpoilerIsRefusedOnTheVanAndKeptOnACarThatCarriesOne) {
    e2e::Result r = e2e::FreshData();
    PlayerProgressFile::Values v;
    v.PlayerCoins = 5000;
    // Car 0 can carry a spoiler and car 3, the van, cannot. Both are owned so that the garage
    // offers customisation for either.
    for (int id : {0, 3}) {
        v.CarCustomizationData[id] = std::make_shared<Record>();
        v.CarCustomizationData[id]->OwnedTires = {0};
    }
    e2e::WriteProgress(r, v);
    e2e::WritePrefs(r, R"({"first":{"i":1},"LastSelectedCar":{"i":3}})");
    // A start without clicks comes first, so that whatever a start alone changes in the prepared
    // file is already in `before` and the comparison below shows only the effect of the refusal.
    e2e::RunIn(r, "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string before = e2e::ProgressBytes(r);

    e2e::RunIn(r,
               "seconds 1\n"
               "expect GarageCanvas/Info/ModelName \"Brum Van\"\n"
               "click GarageCanvas/CustomBar/Spoiler\n"
               "expect GarageCanvas/Notification/Panel/Text \"SPOILER NOT ELEGIBLE FOR THIS CAR\"\n"
               "hidden GarageCanvas/SpoilerPanel\n"
               "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(e2e::ProgressBytes(r), before);

    // Next on the last of the four cars wraps round to car 0. The 500 for the spoiler come off the
    // 5000 prepared above.
    e2e::RunIn(r,
               "seconds 1\n"
               "click GarageCanvas/CarPanel/Next\n"
               "click GarageCanvas/CustomBar/Spoiler\n"
               "click GarageCanvas/SpoilerPanel/Next\n"
               "expect GarageCanvas/SpoilerPanel/Counter \"1 / 4\"\n"
               "expect GarageCanvas/PriceBox/Price 500\n"
               "click GarageCanvas/Buy\n"
               "expect GarageCanvas/Notification/Panel/Text \"AMAZING NEW SPOILER!\"\n"
               "seconds 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const PlayerProgressFile::Values after = e2e::ProgressAfter(r);
    EXPECT_EQ(after.PlayerCoins, 4500);
    // Spoilers count differently from wheels: 0 means none, so the stored 1 is the one the panel
    // calls "1 / 4". The van's 0 shows that the purchase went to the car on display and not to the
    // current one.
    EXPECT_EQ(after.CarCustomizationData.at(0)->LastSpoiler, 1);
    EXPECT_EQ(after.CarCustomizationData.at(3)->LastSpoiler, 0);

    // The van is still the current car, so the script has to browse on to car 0 before its look is
    // printed.
    e2e::RunIn(r, "seconds 1\nclick GarageCanvas/CarPanel/Next\nseconds 1\nshow\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Shows(r, "spoiler 1 plate")) << r.output;
}
