// The room browser against a relay in this process: other peers host rooms on it, the garage
// lists, filters, joins and creates them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/relay/RelayServer.hpp"
#include "online/ToggleManager.hpp"
#include "online/UIServerBrowserSlot.hpp"
#include "online/VornickNetworkManager.hpp"
#include "tests/garage/GarageFixture.hpp"
#include "tests/online/FakeLinks.hpp"

using engine::LogCapture;
using engine::relay::RelayRoom;
using engine::relay::RelayTransport;

namespace {

// Runs a relay, several hosting peers and the garage in one thread. StepUntil is the loop that
// serves all of them, so a test waits by stepping frames until a condition holds. A typical test
// boots the garage, hosts rooms, calls Connect to reach the relay through the server list, then
// presses rows or calls the manager and reads back labels, preferences and scenes.
std::string TextOf(engine::Transform* row, const char* child) {
    for (engine::Transform* c : row->children())
        if (c->gameObject()->name == child) return c->gameObject()->GetComponent<engine::Text>()->text;
    return "(none)";
}

}  // namespace

class RoomsInGarage : public GarageFixture {
protected:
    // The relay starts first because its port goes into the server list, and the list's answer is
    // registered before a test calls Boot. Port and SecondPort both carry that one number.
    void SetUp() override {
        GarageFixture::SetUp();
        ASSERT_TRUE(relay_.Start({}));
        const std::string port = std::to_string(relay_.port());
        online::OnlineSettings::Current().serverList = "http://lists/first";
        fake_.Answer("http://lists/first", R"({"ServerInfo":{"Name":"Here","IpAddress":"127.0.0.1","Port":")" + port +
                                               R"(","SecondPort":")" + port + R"("}})");
    }
    // The peers go while the relay and the engine still exist.
    void TearDown() override {
        hosts_.clear();
        GarageFixture::TearDown();
    }

    /// Frames pass, the relay and the other peers served, until `done` (false after ~10 s).
    bool StepUntil(const std::function<bool()>& done) {
        // The limit counts frames of dt; the short sleep after each gives the connections real
        // time to deliver.
        for (int i = 0; i < 1200; ++i) {
            relay_.Service(0);
            for (auto& h : hosts_) h->Poll();
            engine_->Step(dt);
            // Served a second time so that what the garage sent during this frame can reach the
            // relay before the condition is asked.
            relay_.Service(0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    /// Another peer hosting a room on the relay.
    RelayTransport& Host(const std::string& name, const std::string& data, int size, const std::string& password = "") {
        auto t = std::make_unique<RelayTransport>();
        t->serverAddress = "127.0.0.1";
        t->serverPort = relay_.port();
        t->ConnectToRelay();
        // The plain pointer stays good after the move: hosts_ owns the same heap object until
        // TearDown, and growing the vector moves only the owning pointers.
        RelayTransport* raw = t.get();
        hosts_.push_back(std::move(t));
        // The peer has to be in hosts_ by now, since StepUntil polls only those. EXPECT is used
        // because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(StepUntil([raw] { return raw->isAuthenticated(); }));
        raw->roomName = name;
        raw->roomData = data;
        raw->roomSize = size;
        raw->roomPassword = password;
        raw->ServerStart();
        return *raw;
    }
    /// The garage, connected to the relay through its server row.
    void Connect() {
        // A failed ASSERT in here leaves only Connect, and the calling test carries on. The server
        // row has to be there as soon as the panel is shown, as no frame is stepped in between.
        Garage().Rooms->transform()->parent()->gameObject()->SetActive(true);
        ASSERT_EQ(Garage().ServerContent->childCount(), 1);
        ASSERT_TRUE(Garage()
                        .ServerContent->GetChild(0)
                        ->gameObject()
                        ->GetComponent<UIServerBrowserSlot>()
                        ->joinButton->Press());
        ASSERT_TRUE(StepUntil([this] { return Manager().Relay()->isAuthenticated(); }));
    }
    VornickNetworkManager& Manager() { return *Garage().vornickNetworkManager; }
    engine::Transform& Rows() { return *Garage().RoomContent; }
    // True only while the notification is showing, so an old text on a hidden one does not count.
    bool Notice(const std::string& text) {
        auto* t =
            Garage().Notification->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
        return Garage().Notification->activeSelf() && t->text == text;
    }
    void Join(int row) { Rows().GetChild(row)->gameObject()->GetComponent<UIServerBrowserSlot>()->joinButton->Press(); }

    engine::relay::RelayServer relay_;
    std::vector<std::unique_ptr<RelayTransport>> hosts_;
    UseFakeLinks fake_;
};

TEST_F(RoomsInGarage, TabsCountFilterAndFillTheRowsAndSkipRoomsWithoutABar) {
    Boot();
    Host("ANNA", "HARBOUR|extra", 2);
    Host("BORIS", "BIGCITY|extra", 6);
    Host("CARLA", "DOWNTOWN|private", 2, "pw");
    Host("DAVE", "no bar at all", 2);
    Connect();
    // Of the four rooms, ANNA and BORIS count as public and CARLA as private. DAVE's data has no
    // bar, so neither count includes it.
    ASSERT_TRUE(StepUntil([this] { return Garage().PublicCount->text == "2"; })) << "asked again every 3 s";
    EXPECT_EQ(Garage().PrivateCount->text, "1");
    ASSERT_EQ(Rows().childCount(), 2);
    EXPECT_FALSE(Garage().Retrieving->activeSelf());
    struct Want {
        const char *name, *mode, *map, *players;
    };
    // The host is itself a player, hence 1/2 and 1/6 in rooms nobody has joined. The texts are
    // compared exactly, including the space after BIG CITY.
    const Want publicRows[] = {{"ANNA", "PARKING", "HARBOUR", "1/2"}, {"BORIS", "FREE RIDE", "BIG CITY ", "1/6"}};
    for (int i = 0; i < 2; ++i) {
        engine::Transform* row = Rows().GetChild(i);
        EXPECT_EQ(TextOf(row, "Name"), publicRows[i].name);
        EXPECT_EQ(TextOf(row, "Mode"), publicRows[i].mode);
        EXPECT_EQ(TextOf(row, "Map"), publicRows[i].map);
        EXPECT_EQ(TextOf(row, "Players"), publicRows[i].players) << "a room row never shows a ping";
    }
    // The labels read 2 and 1, but the manager's own counters hold only rooms the open tab leaves
    // out: CARLA makes PrivateCount 1, and the two listed public rooms leave PublicCount at 0.
    EXPECT_EQ(Manager().PrivateCount, 1) << "the counter of the tab filtered out";
    EXPECT_EQ(Manager().PublicCount, 0);

    // The private tab asks at once; the surplus row goes.
    Garage().PrivateRoom->transform()->GetChild(1)->gameObject()->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(StepUntil([this] { return Rows().childCount() == 1; }));
    EXPECT_EQ(TextOf(Rows().GetChild(0), "Name"), "CARLA");
    EXPECT_EQ(TextOf(Rows().GetChild(0), "Map"), "DOWNTOWN");
    EXPECT_EQ(Garage().PublicCount->text, "2");
    EXPECT_EQ(Garage().PrivateCount->text, "1");
    EXPECT_FLOAT_EQ(Garage().PrivateRoom->color.g, 1.f) << "the listed tab is tinted";
}

TEST_F(RoomsInGarage, APrivateRoomRefusesAWrongPasswordWithTheWindowOpenThenTheRightOneJoins) {
    Boot();
    Host("CARLA", "DOWNTOWN|private", 2, "s3cret");
    Connect();
    Manager().SetRoomsFilter(true);
    ASSERT_TRUE(StepUntil([this] { return Rows().childCount() == 1; }));
    // On a private room the row's button opens the password window; the attempt itself is made by
    // JoinRoom, with what the field holds.
    Join(0);
    EXPECT_TRUE(Garage().PassWindow->activeSelf());
    Garage().passEnterField->Type("guess");
    Manager().JoinRoom();
    ASSERT_TRUE(StepUntil([this] { return Notice("WRONG PASS - TRY AGAIN"); }));
    EXPECT_TRUE(Garage().PassWindow->activeSelf()) << "left open for another try";
    EXPECT_FALSE(engine::net::NetworkClient::active());

    // The join succeeds only if the field now holds this word alone, with nothing left of the
    // first guess.
    Garage().passEnterField->Type("s3cret");
    Manager().JoinRoom();
    EXPECT_TRUE(StepUntil([] { return engine::net::NetworkClient::isConnected(); }));
    EXPECT_EQ(PrefKeys::FreeRideMode.Get(), 0);
    Manager().DisconectPlayers();
}

// A host that chose a private room and left its password empty: the room lists as private, a
// typed password is wrong, and an empty one joins.
TEST_F(RoomsInGarage, APrivateRoomWithAnEmptyPasswordIsJoinedOnlyWithAnEmptyOne) {
    Boot();
    Host("EMPTY", "HARBOUR|private", 2);
    Connect();
    // Host is called without a password here, so it is the marker after the bar that puts the room
    // on the private tab.
    ASSERT_TRUE(StepUntil([this] { return Garage().PrivateCount->text == "1"; }));
    EXPECT_EQ(Garage().PublicCount->text, "0");
    Manager().SetRoomsFilter(true);
    ASSERT_TRUE(StepUntil([this] { return Rows().childCount() == 1; }));
    Join(0);
    ASSERT_TRUE(Garage().PassWindow->activeSelf());
    Garage().passEnterField->Type("x");
    Manager().JoinRoom();
    ASSERT_TRUE(StepUntil([this] { return Notice("WRONG PASS - TRY AGAIN"); }));
    Garage().passEnterField->SetText("");
    Manager().JoinRoom();
    EXPECT_TRUE(StepUntil([] { return engine::net::NetworkClient::isConnected(); }));
    Manager().DisconectPlayers();
}

TEST_F(RoomsInGarage, ASecondJoinWhileAClientRunsStopsItAndSaysSoThenTheNextPressJoins) {
    Boot();
    Host("ERIK", "BIGCITY|extra", 6);
    Connect();
    ASSERT_TRUE(StepUntil([this] { return Rows().childCount() == 1; }));
    Join(0);
    // No frame has passed since the press: the mode, the map and the online scene are set within
    // the join itself. The room's BIGCITY becomes the scene name BigCity.
    EXPECT_EQ(PrefKeys::FreeRideMode.Get(), 1);
    EXPECT_EQ(PrefKeys::map.Get(), "BigCity");
    EXPECT_EQ(Manager().onlineScene, "BigCity");
    ASSERT_TRUE(engine::net::NetworkClient::active());
    LogCapture log;
    // Pressed again without stepping, so the first client is still running when the second join
    // arrives. That press only stops it, and the third one connects.
    Join(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Server or client already running"));
    EXPECT_FALSE(engine::net::NetworkClient::active()) << "the running client was stopped";
    Join(0);
    EXPECT_TRUE(StepUntil([] { return engine::net::NetworkClient::isConnected(); }));
    Manager().DisconectPlayers();
}

TEST_F(RoomsInGarage, ARoomIsCreatedWithAPrivateMarkerNeverItsPassword) {
    Boot();
    Connect();
    PrefKeys::map.Set("Harbour");
    PrefKeys::PlayerName.Set("MIKE");
    Manager().SetPublicRoom(false);
    Garage().RoomNameInput->SetText("");
    // The password contains the separator and the word extra, so any leak into the room data would
    // show when the whole string is compared with HARBOUR|private.
    Garage().passField->SetText("a|b extra");
    Manager().CreateRoom();
    EXPECT_EQ(Garage().RoomNameInput->text(), "MIKE") << "named after the player";

    // A second peer reads the list as an outsider would. It hosts a room of its own, so the search
    // goes by name.
    RelayTransport& lister = Host("LISTER", "X|extra", 2);
    const RelayRoom* mine = nullptr;
    // The pointer found refers into the lister's room list. StepUntil returns right after the
    // match, and no later frame can replace the list before the checks below.
    ASSERT_TRUE(StepUntil([&] {
        lister.RequestRoomList();
        for (const RelayRoom& r : lister.rooms())
            if (r.name == "MIKE") mine = &r;
        return mine != nullptr;
    }));
    EXPECT_EQ(mine->data, "HARBOUR|private");
    EXPECT_TRUE(mine->isPrivate) << "the relay holds the password";
    EXPECT_EQ(mine->maxPlayers, 2);
    EXPECT_TRUE(engine::net::NetworkServer::active());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "VsCarsScene");
}

// The network manager outlives the garage: after a private room, the next visit's room creator
// opens on PUBLIC, and the room it creates is public with no password.
TEST_F(RoomsInGarage, AfterAPrivateRoomTheNextVisitCreatesThePublicRoomItShows) {
    PrefKeys::PlayerName.Set("MIKE");
    Boot();
    Connect();
    // Garage() is looked up again on each call, because the second call runs in a newly loaded
    // garage.
    auto create = [this](const std::string& map, bool makePrivate) {
        PrefKeys::map.Set(map);
        Garage().Rooms->transform()->parent()->gameObject()->SetActive(true);
        Garage().OpenRoomCreator->SetActive(true);
        Seconds(0.05f);
        ToggleManager& toggles = *Garage().OpenRoomCreator->GetComponent<ToggleManager>();
        EXPECT_FALSE(toggles.PrivateGo->activeSelf()) << "the creator opens on PUBLIC";
        if (makePrivate) {
            ASSERT_TRUE(toggles.Private->Press());
            Garage().passField->Type("pw");
        }
        ASSERT_TRUE(Garage().CreateRoom->Press());
        ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->name() == "VsCarsScene"; }));
    };
    // Manager() is reached through the garage, so the reference is taken while that scene is still
    // loaded and used once it is gone.
    engine::Ref<VornickNetworkManager> network(&Manager());  // it outlives the garage
    create("Harbour", true);
    network->DisconectPlayers();
    // The scene's name alone is not enough: the next create needs the new garage's UI instance
    // too.
    ASSERT_TRUE(StepUntil(
        [] { return engine::SceneManager::GetActiveScene()->name() == "GarageScene" && GarageUI::instance; }));
    create("Downtown", false);

    RelayTransport& lister = Host("LISTER", "X|extra", 2);
    const RelayRoom* mine = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        lister.RequestRoomList();
        mine = nullptr;
        for (const RelayRoom& r : lister.rooms())
            if (r.name == "MIKE") mine = &r;
        return mine != nullptr;
    }));
    EXPECT_EQ(mine->data, "DOWNTOWN|extra");
    EXPECT_FALSE(mine->isPrivate);
    // The two are LISTER's own room and the new public one; a leftover private room would make
    // three.
    EXPECT_EQ(lister.rooms().size(), 2u) << "the private room went with its host";
}

TEST_F(RoomsInGarage, ARoomTheRelayRefusesTakesTheHostBackToTheGarage) {
    Boot();
    Connect();
    Manager().Relay()->roomSize = 40;  // beyond the relay's largest room
    Manager().CreateRoom();
    // This wait has to come first. Before the scene changes, the garage is still active, and the
    // condition below could hold without the host ever having left.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->name() == "VsCarsScene"; }));
    EXPECT_TRUE(StepUntil([] {
        return !engine::net::NetworkServer::active() && engine::SceneManager::GetActiveScene()->name() == "GarageScene";
    }));
}

TEST_F(RoomsInGarage, ALostRelaySaysSoAndConnectsAgain) {
    Boot();
    Host("ANNA", "HARBOUR|extra", 2);
    Connect();
    ASSERT_TRUE(StepUntil([this] { return Rows().childCount() == 1; }));
    Manager().Relay()->DisconnectFromRelay();
    EXPECT_TRUE(Notice("DISCONECTED FROM SERVER"));
    EXPECT_TRUE(Manager().Relay()->isConnecting()) << "one reconnection, to the same server";
    // A single engine step, with the relay not served, lets the rows go before a reconnection can
    // bring them back.
    engine_->Step(dt);
    EXPECT_EQ(Rows().childCount(), 0) << "no row offers a room of the lost link";
    EXPECT_EQ(Garage().PublicCount->text, "0");
    EXPECT_TRUE(Garage().Retrieving->activeSelf());
    // Link, list and row are awaited one after the other, so a failure shows which stage stopped.
    ASSERT_TRUE(StepUntil([this] { return Manager().Relay()->isAuthenticated(); }));
    EXPECT_TRUE(StepUntil([this] { return Manager().Relay()->rooms().size() == 1; })) << "and the list again";
    EXPECT_TRUE(StepUntil([this] { return Rows().childCount() == 1; })) << "with its row";
}

TEST(RoomData, SplitsTheMapNameAndTheMarker) {
    struct Case {
        const char* data;
        bool ok;
        const char *map, *marker;
    };
    // The first bar ends the map name and a second one ends the marker, so A|b|c gives A and b.
    // Either part may be empty; only a missing bar makes the split fail.
    const Case cases[] = {{"HARBOUR|extra", true, "HARBOUR", "extra"},
                          {"HARBOUR|", true, "HARBOUR", ""},
                          {"A|b|c", true, "A", "b"},
                          {"|extra", true, "", "extra"},
                          {"HARBOUR", false, "", ""},
                          {"", false, "", ""}};
    for (const Case& c : cases) {
        std::string map, marker;
        EXPECT_EQ(VornickNetworkManager::SplitRoomData(c.data, map, marker), c.ok) << c.data;
        // After a failed split the two outputs are not checked, so callers should go by the
        // returned value.
        if (!c.ok) continue;
        EXPECT_EQ(map, c.map) << c.data;
        EXPECT_EQ(marker, c.marker) << c.data;
    }
}
