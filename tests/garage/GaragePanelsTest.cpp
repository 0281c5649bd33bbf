/*
 * Drives the garage's panels through GarageUI the way its buttons do: open a panel, step or pick,
 * then buy or select. Afterwards the tests compare the texts, the active buttons and canvases, the
 * coins, the stored records and the save file. Where something must be refused or taken back, the
 * file's text is captured before the step and compared after it, so an unwanted write that changes
 * it shows up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "garage/PlateHandler.hpp"
#include "garage/WheelCatalogue.hpp"
#include "tests/garage/GarageFixture.hpp"

using engine::Color;
using engine::LogCapture;
using P = PlayerProfile;

namespace {

// A missing reference gives "(none)", so a broken link shows up as a failed comparison instead of
// a crash.
std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "(none)"; }

// A file that cannot be read gives an empty text.
std::string FileNow() { return engine::ReadFile(P::FilePath()).value_or(""); }

std::string Banner(GarageUI& g) { return g.Notification->GetComponentInChildren<engine::Text>()->text; }

/// The temporary files left in `dir`.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& dir) {
    // Looks at the folder itself and not at its subfolders. ".tmp" may stand anywhere in the name,
    // so a suffix after it does not hide a file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
}

}  // namespace

using GaragePanelsTest = GarageFixture;

TEST_F(GaragePanelsTest, CountersShowWhereTheyStandAndWrapBothWays) {
    Boot();
    GarageUI& g = Garage();
    ASSERT_EQ(g.totalWheels, 4);
    g.OpenWheelStore();
    EXPECT_EQ(Text(g.CurrentWHeel), "1 / 4") << "opened on wheel 0";
    // The indices run from 0 to 3, so one step back from 0 lands on 3 and one step on from there
    // returns to 0.
    g.PrevWheels();
    EXPECT_EQ(Text(g.CurrentWHeel), "3 / 4");
    EXPECT_TRUE(g.BuyButton->activeSelf());
    EXPECT_EQ(Text(g.priceText), "4500");
    g.NextWheels();
    EXPECT_EQ(Text(g.CurrentWHeel), "0 / 4") << "stepped onto wheel 0";
    // The car owns wheel 0, so it can be selected; wheel 3 above offered the buy button with its
    // price instead.
    EXPECT_TRUE(g.SelectButton->activeSelf());
    EXPECT_FALSE(g.BuyButton->activeSelf());

    ASSERT_EQ(g.totalSpoilers, 4);
    g.OpenSpoilers();
    EXPECT_EQ(Text(g.CurrentSpoiler), "0 / 4");
    g.PrevSpoiler();
    EXPECT_EQ(Text(g.CurrentSpoiler), "3 / 4");
    g.NextSpoiler();
    EXPECT_EQ(Text(g.CurrentSpoiler), "0 / 4");
}

TEST_F(GaragePanelsTest, TheCameraTurnsByItselfOnTheCarSpoilerAndTintViewsOnly) {
    Boot();
    GarageUI& g = Garage();
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        g.OpenPanelSetCamera(id);
        EXPECT_EQ(g.cameraOrbit->autoRotate, id == 0 || id == 4 || id == 5);
        EXPECT_EQ(g.cameraOrbit->target.get(), g.orbitTargets[static_cast<size_t>(id)].get());
        // The camera rides on the turntable's pivot: its heading in the world is the target's.
        const engine::Transform* rig = g.cameraOrbit->transform()->parent();
        // `angle` is relative to the camera's parent, so the parent's rotation has to be applied
        // before the heading can be compared with the target's in the world. Without a parent the
        // two are the same.
        const engine::Quaternion frame = rig ? rig->rotation() : engine::Quaternion::identity();
        const float heading = (frame * engine::Quaternion::Euler(0.f, g.cameraOrbit->angle, 0.f)).eulerAngles().y;
        const float want = g.orbitTargets[static_cast<size_t>(id)]->eulerAngles().y;
        // Wraps the difference into -180 to 180, so headings on either side of north count as
        // close. With 359.98 and 0.01 the plain difference is 359.97, but the wrapped one is
        // -0.03.
        EXPECT_NEAR(engine::Mathf::Repeat(heading - want + 180.f, 360.f) - 180.f, 0.f, 0.05f);
        for (int c = 0; c < 6; ++c) EXPECT_EQ(g.Canvases[static_cast<size_t>(c)]->activeSelf(), c == id);
    }
}

TEST_F(GaragePanelsTest, AWheelWithNothingToFitOrNotOwnedIsRefusedBeforeAnythingIsPaid) {
    Boot();
    GarageUI& g = Garage();
    P::PlayerCoins = 5000;
    // Saved before the file is captured, so the coins set above are not taken for a change later.
    P::Save();
    WheelCatalogue::Instance()->wheels.push_back({nullptr, 100});
    // The garage keeps its own count of the wheels. Without this, stepping back from wheel 0 would
    // land on the old last wheel and not on the new empty entry.
    g.totalWheels = static_cast<int>(WheelCatalogue::Instance()->wheels.size());
    const std::string before = FileNow();
    LogCapture log;
    g.OpenWheelStore();
    g.PrevWheels();  // onto the empty entry
    g.BuyModeSwitch();
    EXPECT_EQ(P::PlayerCoins, 5000);
    EXPECT_EQ(log.Count("cannot be bought"), 1);
    // Set directly, without stepping, to reach a wheel that offers no select button.
    g.currentWheel = 2;  // a wheel the car does not own
    g.SelectModeSwitch();
    EXPECT_EQ(log.Count("is not owned"), 1);
    EXPECT_EQ(FileNow(), before);
    EXPECT_EQ(P::CarCustomizationData[0]->LastTires, 0);
    WheelCatalogue::Instance()->wheels.pop_back();
}

TEST_F(GaragePanelsTest, TheSelectButtonBuysPaintAgainButOnlyLogsForTintAndPlate) {
    Boot();
    GarageUI& g = Garage();
    P::PlayerCoins = 2000;
    LogCapture log;
    g.OpenGlassTint();
    g.SelectModeSwitch();
    g.OpenPlate();
    g.SelectModeSwitch();
    EXPECT_EQ(P::PlayerCoins, 2000);
    EXPECT_EQ(log.Count("SELECT Tint"), 1);
    EXPECT_EQ(log.Count("SELECT Plate"), 1);
    g.OpenPaintStore();
    g.SelectModeSwitch();
    // In the paint panel, selecting charges 900: 2000 becomes 1100, while the tint and plate
    // panels before it left the coins alone.
    EXPECT_EQ(P::PlayerCoins, 1100);
    EXPECT_EQ(log.Count("SELECT Paint"), 1);
}

TEST_F(GaragePanelsTest, RimColourIsFreeAndLandsOnTheShownCarAndBothModels) {
    Boot();
    GarageUI& g = Garage();
    const int coins = P::PlayerCoins;
    g.OpenWheelStore();
    g.ApplyWheelColor({0.f, 0.5f, 1.f});
    EXPECT_EQ(P::PlayerCoins, coins);
    EXPECT_FLOAT_EQ(P::CarCustomizationData[0]->RimG, 0.5f);
    // The record holds kLeastChannel in place of the 0 in red, but the models below keep the exact
    // colour with its 0.
    EXPECT_FLOAT_EQ(P::CarCustomizationData[0]->RimR, CarCustomize::kLeastChannel);
    for (engine::GameObject* model : {g.allowedCar->cars[0].car.get(), g.allowedCarOnline->cars[0].car.get()})
        EXPECT_EQ(model->GetComponent<CarCustomize>()->RimColor, (Color{0.f, 0.5f, 1.f}));
}

TEST_F(GaragePanelsTest, ASpoilerIsRefusedForACarThatCannotCarryOne) {
    Boot();
    GarageUI& g = Garage();
    P::PlayerCoins = 5000;
    // Makes car 3 owned without a purchase. It is saved before the file is captured, so that the
    // refusal can be checked against an unchanged file.
    P::CarCustomizationData[3] = std::make_shared<P::CarCustomization>();
    P::Save();
    g.SelectCar(3);
    Seconds(0.1f);
    const std::string before = FileNow();
    g.OpenSpoilers();
    EXPECT_EQ(g.Notification->GetComponentInChildren<engine::Text>()->text, "SPOILER NOT ELEGIBLE FOR THIS CAR");
    // The refusal must leave the garage on its car view, with the spoiler canvas closed.
    EXPECT_EQ(g.currentMode, GarageUI::BuyMode::car);
    EXPECT_FALSE(g.Canvases[4]->activeSelf());
    EXPECT_EQ(FileNow(), before);
}

TEST_F(GaragePanelsTest, APlatePreviewEndsWithThePlatePanel) {
    Boot();
    GarageUI& g = Garage();
    PlateHandler* plate = g.SpawnedCar->GetComponent<PlateHandler>();
    g.OpenPlate();
    g.PlateText->Type("qm1");
    g.SetUSAPlate();
    // The plate picks up the input while time runs, so a step is needed before its text can be
    // read. The typed "qm1" appears in capitals.
    Seconds(0.1f);
    EXPECT_FALSE(plate->IsEuPlate);
    EXPECT_EQ(plate->Texts[0]->text, "QM1") << "the plate follows the input while the panel is open";
    // Nothing was bought, so opening another panel has to bring back the stored plate, both its
    // type and its text.
    g.OpenPaintStore();
    EXPECT_TRUE(plate->IsEuPlate);
    EXPECT_EQ(plate->Texts[0]->text, "Q-MRK");
    EXPECT_EQ(P::CarCustomizationData[0]->PlateType, 0);
}

// A full disk: every purchase of the garage is taken back (coins, item, the shown car's own
// fields), the banner says it could not be saved, and nothing claims success: no success notice,
// no purchase sound, no coin count-down. The panel stays open on its preview, to try again.
TEST_F(GaragePanelsTest, APurchaseThatCannotBeSavedIsTakenBackAndSaysSo) {
    // `choose` opens a panel and leaves something unbought on preview; `mode` is the mode the
    // garage must still be in after the purchase has failed.
    struct Case {
        const char* what;
        GarageUI::BuyMode mode;
        std::function<void(GarageUI&)> choose;
    };
    const Case cases[] = {
        {"paint", GarageUI::BuyMode::paint,
         [](GarageUI& g) {
             g.OpenPaintStore();
             g.ApplyTempColor({0.1f, 0.9f, 0.2f});
         }},
        {"tint", GarageUI::BuyMode::tint,
         [](GarageUI& g) {
             g.OpenGlassTint();
             g.ApplyGlassColor({0.2f, 0.2f, 0.9f});
         }},
        {"plate", GarageUI::BuyMode::plate,
         [](GarageUI& g) {
             g.OpenPlate();
             g.PlateText->Type("qm7");
         }},
        {"wheels", GarageUI::BuyMode::wheels,
         [](GarageUI& g) {
             g.OpenWheelStore();
             g.NextWheels();
         }},
        {"spoiler", GarageUI::BuyMode::spoiler,
         [](GarageUI& g) {
             g.OpenSpoilers();
             g.NextSpoiler();
         }},
        {"car", GarageUI::BuyMode::car,
         [](GarageUI& g) {
             g.OpenStoreCar();
             g.PressNext();
         }},
    };
    Boot();
    GarageUI& g = Garage();
    // Enough for each purchase, so what fails is the saving and not the price.
    P::PlayerCoins = 20000;
    ASSERT_TRUE(P::Save());
    Seconds(7.f);  // the first launch's banner and count have ended
    // The cases share one garage without a reboot, each starting from what the one before left
    // behind. The car case has to stay last, because the purchase after the loop buys the car it
    // put on view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.choose(g);
        Seconds(0.1f);
        // Captured after the choice, so the preview belongs to the state that must come back, and
        // only what the purchase changes can make a difference.
        const std::string file = FileNow();
        const std::string memory = PlayerProgressFile::Encode(ProfileNow());
        // The shown car holds some of its look in fields of its own, which the encoded profile
        // does not cover, so they are kept and compared separately.
        const CarCustomize::Unsaved kept = Shown().KeepUnsaved();
        const std::string coinText = g.Coins->text;
        engine::AudioLog::Clear();
        engine::SimulateFullDisk(true);
        g.BuyModeSwitch();
        engine::SimulateFullDisk(false);

        EXPECT_EQ(PlayerProgressFile::Encode(ProfileNow()), memory) << "coins and item as before";
        EXPECT_EQ(FileNow(), file);
        const CarCustomize::Unsaved now = Shown().KeepUnsaved();
        EXPECT_EQ(now.DefaultColor, kept.DefaultColor);
        EXPECT_EQ(now.TintColor, kept.TintColor);
        EXPECT_EQ(now.LastTires, kept.LastTires);
        EXPECT_EQ(now.LastSpoiler, kept.LastSpoiler);
        EXPECT_EQ(Banner(g), P::kNotSavedNotice);
        EXPECT_EQ(engine::AudioLog::Count("Buy"), 0);
        EXPECT_EQ(engine::AudioLog::Count("BuyFail"), 1);
        EXPECT_EQ(engine::AudioLog::Count("PaintCar"), 0);
        EXPECT_EQ(g.currentMode, c.mode) << "the panel stays open";
        Seconds(0.6f);
        EXPECT_EQ(g.Coins->text, coinText) << "no count-down";
        // A failed write must not leave its temporary file in the data folder.
        EXPECT_EQ(TemporaryFiles(data_.path()), std::vector<std::string>{});
    }

    // With room again, the car under view is bought as it stands.
    g.BuyModeSwitch();
    EXPECT_EQ(Banner(g), "AMAZING NEW CAR!");
    EXPECT_TRUE(P::IsCarOwned(1));
    EXPECT_EQ(P::PlayerCoins, 17000);
}
