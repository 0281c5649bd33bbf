/*
 * Boots the garage screen and checks that what the player sees agrees with the profile, the
 * preferences and the save file. A typical test sets static profile or preference values after
 * Boot, calls a garage method and steps time with Seconds where an animation or timer is involved.
 * Profile and preferences are shared static state, so a test sets the values it depends on itself.
 * The count formatting is checked separately as a pure function, without a garage.
 */
#include <gtest/gtest.h>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "online/VornickNetworkManager.hpp"
#include "tests/garage/GarageFixture.hpp"

using engine::LogCapture;
using P = PlayerProfile;

// The float form keeps one decimal before the K, so 2000 gives "2.0K", while the int form drops a
// zero decimal and gives "2K". A percentage is rounded to a whole number: 87.6 becomes "88%".
TEST(GarageCountText, FloatAndIntFormsOfTheCount) {
    struct FloatCase {
        float v;
        bool isK, isPercent;
        const char* text;
    };
    const FloatCase floats[] = {
        {2000.f, true, false, "2.0K"}, {1600.f, true, false, "1.6K"},
        {0.f, true, false, "0.0K"},    {2500.f, true, true, "2.5K"},  // K wins over percent
        {87.6f, false, true, "88%"},   {0.f, false, true, "0%"},
        {2.5f, false, false, "2.5"},   {5.f, false, false, "5"},
    };
    for (const FloatCase& c : floats) EXPECT_EQ(GarageUI::CountText(c.v, c.isK, c.isPercent), c.text) << c.v;

    struct IntCase {
        int w;
        bool isK, isPercent, isRank;
        const char* text;
    };
    // The last row sets both K and rank, which pins the order of the checks: 1500 has to read
    // "1.5K" and not "RANK 1500".
    const IntCase ints[] = {
        {2000, true, false, false, "2K"},  {1500, true, false, false, "1.5K"}, {3, false, false, true, "RANK 3"},
        {0, false, false, true, "RANK 0"}, {40, false, true, false, "40%"},    {7, false, false, false, "7"},
        {1500, true, false, true, "1.5K"},  // K comes first
    };
    for (const IntCase& c : ints) EXPECT_EQ(GarageUI::CountText(c.w, c.isK, c.isPercent, c.isRank), c.text) << c.w;
}

using GarageUITest = GarageFixture;

TEST_F(GarageUITest, PaymentSavesFirstThenCountsTheCoinTextDown) {
    Boot();
    P::PlayerCoins = 2500;
    bool recorded = false;
    // The callback compares the balance with 2500 - 900 = 1600, so it sets the flag only if it
    // runs after the coins are taken. Running it before the deduction would leave the flag false.
    ASSERT_TRUE(Garage().CheckCoins(900, [&] { recorded = P::PlayerCoins == 1600; }));
    EXPECT_TRUE(recorded) << "the item is recorded with the payment";
    PlayerProgressFile::Values saved;
    ASSERT_EQ(PlayerProgressFile::Decode(engine::ReadFile(P::FilePath()).value_or(""), saved), 12);
    EXPECT_EQ(saved.PlayerCoins, 1600) << "saved before the count starts";
    // No time has been stepped since the payment, so the label still shows the old 2500 although
    // the balance is already 1600.
    EXPECT_EQ(Garage().Coins->text, "2.5K");
    // At 0.25 s the count has to be under way, and at 0.55 s in total it has to have ended on the
    // new balance. The text in between is left open.
    Seconds(0.25f);
    EXPECT_NE(Garage().Coins->text, "2.5K");
    Seconds(0.3f);
    EXPECT_EQ(Garage().Coins->text, "1.6K");
    EXPECT_GE(engine::AudioLog::Count("Buy"), 1);

    // The price equals the balance, so the limit is inclusive: 1600 - 1600 leaves 0. The callback
    // is left out here, as it is optional.
    ASSERT_TRUE(Garage().CheckCoins(1600)) << "the whole balance is paid";
    EXPECT_EQ(P::PlayerCoins, 0);
}

TEST_F(GarageUITest, AShortBalanceOrANegativePriceIsRefusedWithNothingChanged) {
    Boot();
    P::PlayerCoins = 500;
    // Writes the 500 coins to the file first, so the later comparison is made against a file that
    // matches the balance in memory.
    P::Save();
    const std::string before = engine::ReadFile(P::FilePath()).value_or("");
    // Cleared once before the loop, so the count after it covers both prices, whereas the log
    // capture starts anew for each price.
    engine::AudioLog::Clear();
    // 501 is one coin more than the balance. A negative price would pass a plain balance check and
    // then add 100 coins when subtracted, so it has to be refused on its own.
    for (int price : {501, -100}) {
        SCOPED_TRACE(price);
        LogCapture log;
        bool recorded = false;
        EXPECT_FALSE(Garage().CheckCoins(price, [&] { recorded = true; }));
        EXPECT_FALSE(recorded);
        EXPECT_EQ(P::PlayerCoins, 500);
        EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), before);
        EXPECT_EQ(log.Count("Not Enough money show notification"), price > 0 ? 1 : 0);
    }
    EXPECT_EQ(engine::AudioLog::Count("BuyFail"), 1) << "only the short balance says so";
}

TEST_F(GarageUITest, TheBannerClosesSixSecondsAfterTheFirstNoticeOfARow) {
    Boot();
    // A notice that is still open would make "ONE" the second of its row, and the six seconds
    // would be measured from the wrong start.
    Seconds(7.f);  // the first launch's notice has closed
    ASSERT_FALSE(Garage().Notification->activeSelf());
    Garage().ShowNotification("ONE");
    Seconds(4.f);
    Garage().ShowNotification("TWO");
    auto* text =
        Garage().Notification->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "TWO");
    // 4 + 1.9 = 5.9 s after "ONE" the banner is still open, and 0.2 s later, at 6.1 s, it is
    // closed. If "TWO" restarted the time, it would stay open until 10 s.
    Seconds(1.9f);
    EXPECT_TRUE(Garage().Notification->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(Garage().Notification->activeSelf()) << "closed 6 s after the first";
}

TEST_F(GarageUITest, RoomModesGoThroughTheNetworkManagerWhenThereIsOne) {
    Boot();
    // The singleton is held as the base type. The cast gives null for another kind of manager, and
    // the assertion below stops the test before it is used.
    engine::Ref<VornickNetworkManager> network(
        dynamic_cast<VornickNetworkManager*>(engine::net::NetworkManager::singleton.get()));
    ASSERT_TRUE(network) << "the loading scene made it";
    EXPECT_EQ(Garage().vornickNetworkManager.get(), network.get());
    EXPECT_TRUE(network->IsGarage);
    EXPECT_EQ(network->content.get(), Garage().RoomContent.get());
    EXPECT_EQ(network->passwordWindow.get(), Garage().PassWindow.get());

    Garage().SetFreeRideMode();
    EXPECT_EQ(PrefKeys::FreeRideMode.Get(), 1);
    // The mode has to set the connection limit and the relay's room size to the same number: 6 for
    // free ride, 2 for parking.
    EXPECT_EQ(network->maxConnections, 6);
    EXPECT_EQ(network->Relay()->roomSize, 6);
    // Free ride has no map choice: it stores BigCity with id 0, hands the scene to the network
    // manager and opens the room creator directly.
    Garage().OpenRoomByMode();
    EXPECT_TRUE(Garage().OpenRoomCreator->activeSelf());
    EXPECT_FALSE(Garage().OnlineMapChoose->activeSelf());
    EXPECT_EQ(PrefKeys::map.Get(), "BigCity");
    EXPECT_EQ(PrefKeys::MapId.Get(), 0);
    EXPECT_EQ(network->onlineScene, "BigCity");

    // Closed by hand, because it is still open from free ride and would hide whether the parking
    // mode opens it.
    Garage().OpenRoomCreator->SetActive(false);
    // A map other than BigCity, so that an overwrite by the parking mode would show.
    PrefKeys::map.Set("Harbour");
    Garage().SetparkingMode();
    EXPECT_EQ(PrefKeys::FreeRideMode.Get(), 0);
    EXPECT_EQ(network->maxConnections, 2);
    EXPECT_EQ(network->Relay()->roomSize, 2);
    Garage().OpenRoomByMode();
    EXPECT_TRUE(Garage().OnlineMapChoose->activeSelf());
    EXPECT_FALSE(Garage().OpenRoomCreator->activeSelf());
    EXPECT_EQ(PrefKeys::map.Get(), "Harbour") << "kept until a map is chosen";
}

TEST_F(GarageUITest, WithoutANetworkManagerTheRoomModesChangeNothing) {
    Boot([] { engine::Destroy(engine::net::NetworkManager::singleton->gameObject()); });
    EXPECT_FALSE(Garage().vornickNetworkManager);
    // Free ride stores 1 when there is a manager, so starting from 0 shows that nothing was
    // written.
    PrefKeys::FreeRideMode.Set(0);
    Garage().SetFreeRideMode();
    EXPECT_EQ(PrefKeys::FreeRideMode.Get(), 0);
}

TEST_F(GarageUITest, TheTitleChangesWhenItsHopEnds) {
    Boot();
    Garage().UpdateInfoText(3);
    auto* title = Garage().Title->GetComponentInChildren<engine::Text>();
    // The old title still stands at 0.25 s and the new one is there at 0.35 s. By then the title
    // is also back at its resting height.
    Seconds(0.25f);
    EXPECT_EQ(title->text, "GARAGE");
    Seconds(0.1f);
    EXPECT_EQ(title->text, "PLATE");
    EXPECT_FLOAT_EQ(Garage().Title->transform()->localPosition.y, 48.61f);
}

TEST_F(GarageUITest, LightsSwitchBothBeamsAndSwitchBack) {
    Boot();
    auto* car = Garage().SpawnedCar->GetComponent<engine::CarController>();
    // The starting states are read and not assumed, so the test holds whichever way the beams are
    // set at boot.
    const bool high = car->highBeamHeadLightsOn, low = car->lowBeamHeadLightsOn;
    Garage().TurnOnOffLights();
    EXPECT_NE(car->highBeamHeadLightsOn, high);
    EXPECT_NE(car->lowBeamHeadLightsOn, low);
    Garage().TurnOnOffLights();
    EXPECT_EQ(car->highBeamHeadLightsOn, high);
    EXPECT_EQ(car->lowBeamHeadLightsOn, low);
}

TEST_F(GarageUITest, SelectingTheCurrentCarAgainOnlyShowsTheNotice) {
    Boot();
    Garage().SelectCar(true);
    auto* text =
        Garage().Notification->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "SELECTED CAR!");
    EXPECT_EQ(PrefKeys::LastSelectedCar.Get(), 0);
    EXPECT_TRUE(Garage().DriveButton->activeSelf());
}

TEST_F(GarageUITest, ACarRewardShowsTheCarWithoutMakingItCurrent) {
    Boot();
    Garage().SelectCar(2);
    Seconds(0.1f);
    // The car on show and the player's own car are separate: currentID and the model move to 2,
    // while the stored selection stays 0. That is why the buy button replaces the drive button.
    EXPECT_EQ(Garage().currentID, 2);
    EXPECT_EQ(Shown().CarID, 2);
    EXPECT_EQ(PrefKeys::LastSelectedCar.Get(), 0);
    EXPECT_FALSE(Garage().DriveButton->activeSelf());
    EXPECT_TRUE(Garage().BuyButton->activeSelf());
}
