// The parking duel over a bad network: each player reaches the relay through a qm-udp-fault of
// its own (late, jittery and lossy datagrams, a link that can be cut), whose server list names it
// in place of the relay. Whatever goes wrong mid-match, a guest that dies, a relay that dies or a
// link that goes quiet for a while, every player ends in the garage with its progress whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerProgressFile.hpp"
#include "engine/core/FileIO.hpp"
#include "tests/e2e/OnlineGames.hpp"

namespace {

namespace fs = std::filesystem;

// A player's script saw the map's HUD.
const char* kInMatch = "> until LevelCanvas/ChatButton \"CHAT\" ok";
// The host has put the guest's car in the map beside its own: the match is on.
const char* kGuestsCarIn = "2ND PLAYER POS ";
// 150 ms round trip, 30 ms jitter either way and 5% of the datagrams lost, each way.
const std::vector<std::string> kBadLink{"--delay", "75", "--jitter", "30", "--loss", "5"};

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

std::string ReadText(const fs::path& path) { return engine::ReadFile(path.string()).value_or(""); }

// What `out` shows from its last `marker` on; empty when it never shows it.
std::string FromLast(const std::string& out, const std::string& marker) {
    const auto at = out.rfind(marker);
    return at == std::string::npos ? std::string() : out.substr(at);
}

// The scene that `out`'s last look showed.
std::string LastScene(const std::string& out) {
    const std::string last = FromLast(out, "scene: ");
    return last.substr(0, last.find('\n'));
}

// The host's way into the match: a parking room on the Harbour, the guest, READY, the map.
std::string HostIntoTheMatch() {
    return e2e::ConnectAs("host", "Duel relay", "GERMANY") +
           "until GarageCanvas/Online/Rooms/Retrieving/Text \"RETRIEVING ROOMS...\" 30\n"
           "click GarageCanvas/Online/Modes/Parking\n"
           "click GarageCanvas/Online/NewRoom\n"
           "click \"GarageCanvas/Online/MapChoose/Map 1\"\n"
           "frames 2\n"
           "click GarageCanvas/Online/RoomCreator/Create\n"
           "until VsCanvas/SecondPlayer/Name GUEST 60\n"
           "click VsCanvas/FirstPlayer/ReadyButton\n"
           "until LevelCanvas/ChatButton CHAT 60\n";
}

std::string GuestIntoTheMatch() {
    return e2e::ConnectAs("guest", "Duel relay", "FRANCE") +
           "until GarageCanvas/Online/Rooms/Public/Count 1 120\n"
           "click " +
           std::string(e2e::kRoomRow) +
           "/Join\"\n"
           "until VsCanvas/SecondPlayer/Name GUEST 60\n"
           "until VsCanvas/FirstPlayer/Ready READY 60\n"
           "click VsCanvas/SecondPlayer/ReadyButton\n"
           "until LevelCanvas/ChatButton CHAT 60\n";
}

// Once the host's car has control, through the barrier into the spot ahead, stopped in neutral.
// Control comes some 10 s into the map: the guest's car, the registration and the start routine.
// The look just before is the cue for a test that acts while the host drives.
const char* kHostParks =
    "seconds 15\n"
    "show\n"
    "key down UpArrow\n"
    "seconds 3.92\n"
    "key up UpArrow\n"
    "key down DownArrow\n"
    "seconds 1\n"
    "key up DownArrow\n"
    "key down N\n"
    "frames 1\n"
    "key up N\n";
const char* kHostDrives = "scene: Harbour";

const char* kBackInTheGarage = "until GarageCanvas/Drive DRIVE 90\nseconds 1\nshow\n";

PlayerProgressFile::Values Progress(const std::string& bytes) {
    PlayerProgressFile::Values v;
    EXPECT_EQ(PlayerProgressFile::Decode(bytes, v), PlayerProgressFile::kMessages) << "a whole progress file";
    return v;
}

// A relay, a bad link for each player and the two players' games, in a folder of the test's own;
// every program ends with the test, also when it fails.
class BadNetworkDuel : public ::testing::Test {
protected:
    BadNetworkDuel() : dir_(fs::temp_directory_path() / ("qm-badnet-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        procs_ = std::make_unique<ChildProcesses>(dir_);
    }
    ~BadNetworkDuel() override {
        procs_.reset();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Starts the relay, the bad links (with `linkOptions` too) and the games on these scripts;
    // false (with a failure) when one of them does not come up.
    bool Start(const std::string& hostScript, const std::string& guestScript,
               const std::vector<std::string>& linkOptions = {}) {
        DuelContent();
        if (HasFatalFailure()) return false;
        relay_ = procs_->Start("relay", {QM_RELAY_BINARY, "--port", "0", "--name", "Duel relay"});
        const std::string port = procs_->AwaitAfter("relay", "listening on 127.0.0.1:");
        EXPECT_FALSE(port.empty()) << procs_->Output("relay");
        if (port.empty()) return false;
        for (const auto& [who, script] : {std::pair{"host", hostScript}, std::pair{"guest", guestScript}}) {
            const std::string name = who;
            std::vector<std::string> args{QM_UDP_FAULT_BINARY, "--to", "127.0.0.1:" + port, "--seed",
                                          name == "host" ? "1" : "2"};
            args.insert(args.end(), kBadLink.begin(), kBadLink.end());
            args.insert(args.end(), linkOptions.begin(), linkOptions.end());
            for (const char* a : {"--list", "Duel relay"}) args.emplace_back(a);
            (name == "host" ? hostLink_ : guestLink_) = procs_->Start(name + "-link", args);
            const std::string list = e2e::ServerListOf(*procs_, name + "-link");
            EXPECT_FALSE(list.empty()) << procs_->Output(name + "-link");
            if (list.empty()) return false;
            fs::create_directories(dir_ / name);
            // A player who has driven before: no first-level control choice stops the time.
            std::ofstream(dir_ / name / "prefs.json") << R"({"PassedLevel_0":{"i":1}})";
            std::ofstream(dir_ / (name + ".qms")) << script;
            (name == "host" ? host_ : guest_) =
                e2e::StartOnlineGame(*procs_, dir_, name, list, {"--content", (dir_ / "content").string()});
        }
        return host_ > 0 && guest_ > 0;
    }

    // Every Harbour level takes the layout of level 4, whose spot lies straight ahead beyond a
    // barrier, with six traffic cars round the yard, as in scripts/duel.
    void DuelContent() {
        fs::copy(QM_SOURCE_DIR "/content", dir_ / "content", fs::copy_options::recursive);
        std::string level = ReadText(dir_ / "content/Levels/Level 4.json");
        const std::string quiet = "\"isHaveTraffic\":false,\"TrafficCars\":0";
        const auto at = level.find(quiet);
        ASSERT_NE(at, std::string::npos) << "level 4 no longer reads as it did";
        level.replace(at, quiet.size(), "\"isHaveTraffic\":true,\"TrafficCars\":6");
        for (int n : {4, 5, 6, 7})
            std::ofstream(dir_ / "content/Levels" / ("Level " + std::to_string(n) + ".json")) << level;
    }

    // Waits until both players are in the map; false (with a failure) when they are not.
    bool BothInTheMatch() {
        for (const char* who : {"host", "guest"})
            if (!e2e::AwaitText(*procs_, who, kInMatch, 150)) {
                ADD_FAILURE() << who << " never reached the match\n" << Outputs();
                return false;
            }
        return true;
    }

    void Kill(pid_t pid) {
        ::kill(-pid, SIGKILL);
        procs_->Wait(pid, 10);
    }

    // Both games' exit codes, once they have ended; -1 for a game still running after `seconds`.
    std::pair<int, int> BothEnd(double seconds) {
        const int host = procs_->Wait(host_, seconds);
        const int guest = procs_->Wait(guest_, seconds);
        return {host, guest};
    }

    std::string Out(const std::string& who) const { return procs_->Output(who); }
    std::string Outputs() const {
        std::string all;
        for (const char* who : {"host", "guest", "relay", "host-link", "guest-link"})
            all += std::string("---- ") + who + "\n" + Out(who);
        return all;
    }
    std::string ProgressBytes(const std::string& who) const { return ReadText(dir_ / who / "PlayerProgress.bin"); }

    fs::path dir_;
    std::unique_ptr<ChildProcesses> procs_;
    pid_t relay_ = -1, hostLink_ = -1, guestLink_ = -1, host_ = -1, guest_ = -1;
};

}  // namespace

// scripts/duel's own duel, each player on a link of 150 ms round trip, 30 ms jitter, 5% loss.
TEST(BadNetworkScriptedDuel, EndsWithOneWinnerAndOneFailed) {
    const fs::path dir = fs::temp_directory_path() / ("qm-badnet-duel-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        ChildProcesses procs(dir);
        const pid_t duel =
            procs.Start("duel", {"/bin/bash", QM_SOURCE_DIR "/scripts/duel", "--script", "--build", QM_BUILD_DIR,
                                 "--out", (dir / "run").string(), "--link", "--delay 75 --jitter 30 --loss 5"});
        ASSERT_GT(duel, 0);
        ASSERT_EQ(procs.Wait(duel, 240), 0) << procs.Output("duel");
    }
    EXPECT_TRUE(
        Has(ReadText(dir / "run" / "host.out"), "until LevelCanvas/FinishPanel/Window/Title \"LEVEL COMPLETE\" ok"));
    EXPECT_TRUE(
        Has(ReadText(dir / "run" / "guest.out"), "until LevelCanvas/LostPanel/Window/Body/Reason \"FAILED\" ok"));
    // Both games went through their links, which lost some of what they carried.
    for (const char* link : {"host-link.out", "guest-link.out"}) {
        const std::string out = ReadText(dir / "run" / link);
        EXPECT_TRUE(Has(out, "qm-udp-fault: forwarded ")) << out;
        EXPECT_FALSE(Has(out, ", lost 0,")) << out;
    }
    fs::remove_all(dir);
}

// The host plays on alone, parks, and its result takes it back to the garage.
TEST_F(BadNetworkDuel, AGuestKilledMidMatchLeavesTheHostToWinAloneAndGoBackToTheGarage) {
    ASSERT_TRUE(Start(HostIntoTheMatch() + kHostParks +
                          "until LevelCanvas/FinishPanel/Window/Title \"LEVEL COMPLETE\" 30\n" + kBackInTheGarage,
                      GuestIntoTheMatch() + "seconds 120\n"));
    ASSERT_TRUE(BothInTheMatch());
    ASSERT_TRUE(e2e::AwaitText(*procs_, "host", kGuestsCarIn, 60)) << Outputs();
    Kill(guest_);
    EXPECT_EQ(procs_->Wait(host_, 120), 0) << Outputs();
    const std::string host = Out("host");
    const std::string beforeThePark =
        FromLast(host.substr(0, host.find("> until LevelCanvas/FinishPanel")), "scene: Harbour");
    EXPECT_TRUE(Has(beforeThePark, "player Kiro Hatch(Clone) \"HOST\" (own)")) << host;
    EXPECT_FALSE(Has(beforeThePark, "player Kiro Hatch(Clone) \"GUEST\""))
        << "the relay told the host that its guest had gone";
    EXPECT_EQ(LastScene(host), "scene: GarageScene") << host;
    EXPECT_EQ(Progress(ProgressBytes("host")).SuccessParks, 1);
}

// A guest that dies as the map opens never sends its car: the host's car waits for it without
// control, as in a duel whose opponent never arrives, and the pause menu takes the host home.
TEST_F(BadNetworkDuel, AGuestKilledAsTheMapOpensLeavesTheHostThePauseMenuBackToTheGarage) {
    ASSERT_TRUE(Start(HostIntoTheMatch() +
                          "seconds 15\n"
                          "show\n"
                          "click LevelCanvas/PauseButton\n"
                          "click LevelCanvas/PausePanel/Window/Buttons/Menu\n" +
                          kBackInTheGarage,
                      GuestIntoTheMatch() + "seconds 120\n"));
    ASSERT_TRUE(e2e::AwaitText(*procs_, "host", "CHANGE MAP TO ", 120)) << Outputs();
    Kill(guest_);
    EXPECT_EQ(procs_->Wait(host_, 120), 0) << Outputs();
    const std::string host = Out("host"), waiting = FromLast(host, "scene: Harbour");
    EXPECT_TRUE(Has(waiting, "player Kiro Hatch(Clone) \"HOST\" (own)")) << host;
    EXPECT_FALSE(Has(waiting, "\n  car ")) << "the host's car is not the driven car yet";
    EXPECT_EQ(LastScene(host), "scene: GarageScene") << host;
}

// Both see the notice in the garage, and neither progress file changed on the way. The notice
// comes with the loss of the reconnection that the garage starts, which gives up on a relay that
// does not answer as soon as the relay itself would give up on a quiet peer.
TEST_F(BadNetworkDuel, ARelayKilledMidMatchSendsBothToTheGarageWithTheNoticeAndTheirProgressWhole) {
    const std::string back =
        "until GarageCanvas/Drive DRIVE 90\n"
        "until GarageCanvas/Notification/Panel/Text \"DISCONECTED FROM SERVER\" 25\n"
        "show\n";
    ASSERT_TRUE(Start(HostIntoTheMatch() + back, GuestIntoTheMatch() + back));
    ASSERT_TRUE(BothInTheMatch());
    ASSERT_TRUE(e2e::AwaitText(*procs_, "host", kGuestsCarIn, 60)) << Outputs();
    const std::string hostBefore = ProgressBytes("host"), guestBefore = ProgressBytes("guest");
    Kill(relay_);
    EXPECT_EQ(BothEnd(120), std::make_pair(0, 0)) << Outputs();
    for (const auto& [who, before] : {std::pair{"host", hostBefore}, std::pair{"guest", guestBefore}}) {
        const std::string after = ProgressBytes(who);
        EXPECT_EQ(after, before) << who;
        EXPECT_EQ(Progress(after).PlayerCoins, 2000) << who;
        EXPECT_TRUE(Has(ReadText(dir_ / who / "prefs.json"), "\"PlayerName\"")) << who;
        EXPECT_EQ(LastScene(Out(who)), "scene: GarageScene") << who;
    }
}

// A link that goes quiet for 3 s as the host drives to the spot, and comes back: the duel carries
// on to its result, or the player the relay gave up on goes back to the garage, and the other
// with it or after its own result.
class ALinkCutMidMatch : public BadNetworkDuel, public ::testing::WithParamInterface<const char*> {};

TEST_P(ALinkCutMidMatch, CarriesOnOrEndsInTheGarageNeverHangs) {
    const std::string cut = GetParam();
    ASSERT_TRUE(Start(HostIntoTheMatch() + kHostParks + kBackInTheGarage, GuestIntoTheMatch() + kBackInTheGarage,
                      {"--cut-for", "3"}));
    ASSERT_TRUE(BothInTheMatch());
    ASSERT_TRUE(e2e::AwaitText(*procs_, "host", kHostDrives, 60)) << Outputs();
    ::kill(cut == "host" ? hostLink_ : guestLink_, SIGUSR1);
    EXPECT_EQ(BothEnd(120), std::make_pair(0, 0)) << Outputs();
    const std::string link = Out(cut + "-link");
    EXPECT_TRUE(Has(link, "link cut for 3")) << link;
    EXPECT_TRUE(Has(link, "link restored")) << link;

    const PlayerProgressFile::Values host = Progress(ProgressBytes("host")), guest = Progress(ProgressBytes("guest"));
    EXPECT_EQ(guest.SuccessParks, 0) << "the guest never parks";
    EXPECT_EQ(host.FaildParks, 0) << "nobody else parked";
    EXPECT_LE(guest.FaildParks, host.SuccessParks) << "a \"FAILED\" only beside the host's win";
    for (const char* who : {"host", "guest"}) EXPECT_EQ(LastScene(Out(who)), "scene: GarageScene") << who;
    std::cout << "after the cut of the " << cut << "'s link: the host " << (host.SuccessParks ? "won" : "did not park")
              << ", the guest " << (guest.FaildParks ? "saw \"FAILED\"" : "saw no result") << "\n";
}

INSTANTIATE_TEST_SUITE_P(OfEitherPlayer, ALinkCutMidMatch, ::testing::Values("host", "guest"),
                         [](const auto& info) { return std::string(info.param); });
