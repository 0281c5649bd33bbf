// Three programs on loopback: a relay with its server list, and two players' games (a host and a
// client), each driven by a script that waits for the other with `until`. In between, the test
// stops the relay and starts it again on the same ports.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/OnlineGames.hpp"

namespace {

namespace fs = std::filesystem;

// The constant opens a quote and leaves it open, because the object path contains spaces. Each use
// has to add the rest of the path and the closing quote, as in kServer + "/Connect\"".
const char* kServer = e2e::kServerRow;
const char* kRoom = e2e::kRoomRow;

// Opens the online panel and connects to the listed relay.
std::string Connect() {
    // The std::string wrapper makes the first + a string concatenation; a literal and a const
    // char* can't be added. The awaited name "Test relay" has to equal the --name the test gives
    // its relays. The `show` before the click prints the server row, where the test later looks
    // for the ping.
    return std::string(
               "click GarageCanvas/Drive\n"
               "click GarageCanvas/Modes/Online\n"
               "frames 2\n"
               "until ") +
           kServer + "/Name\" \"Test relay\" 60\n" +
           "seconds 2\n"
           "show\n"
           "click " +
           kServer + "/Connect\"\n";
}

// The host plays two rounds, one per relay: first a public free-ride room, then, once the garage
// is back on screen, a private parking room with the password s3cret. It connects anew with the
// same Connect() lines. The test waits only for the client to finish, so the last 120 seconds keep
// the host and its room there while the client tries its passwords.
std::string HostScript() {
    return "seconds 1\n"
           "type GarageCanvas/NameWindow/Name host\n"
           "click GarageCanvas/NameWindow/Ok\n" +
           Connect() +
           "until GarageCanvas/Online/Rooms/Retrieving/Text \"RETRIEVING ROOMS...\" 20\n"
           "# the relay accepts this peer a few frames after CONNECT, and nothing on screen says when\n"
           "seconds 3\n"
           "click GarageCanvas/Online/Modes/FreeRide\n"
           "click GarageCanvas/Online/NewRoom\n"
           "frames 2\n"
           "click GarageCanvas/Online/RoomCreator/Create\n"
           "frames 10\n"
           "show\n"
           "# the relay goes, and the room with it: back to the garage\n"
           "until GarageCanvas/Drive DRIVE 90\n"
           "show\n" +
           Connect() +
           "until GarageCanvas/Online/Rooms/Retrieving/Text \"RETRIEVING ROOMS...\" 30\n"
           "seconds 3\n"
           "click GarageCanvas/Online/Modes/Parking\n"
           "click GarageCanvas/Online/NewRoom\n"
           "click \"GarageCanvas/Online/MapChoose/Map 1\"\n"
           "frames 2\n"
           "click GarageCanvas/Online/RoomCreator/Private\n"
           "type GarageCanvas/Online/RoomCreator/Password s3cret\n"
           "click GarageCanvas/Online/RoomCreator/Create\n"
           "frames 10\n"
           "show\n"
           "seconds 120\n";
}

// The expectations mirror HostScript: the name typed as host is listed as HOST, the free ride as
// 1/6 and the parking room as 1/2, and the final password is the one the host typed. A change to
// either script's room, map or password needs the same change in the other. The `until` lines
// carry the client across the restart, since the two scripts share no clock.
std::string ClientScript() {
    const std::string room = kRoom;
    return "seconds 1\n"
           "type GarageCanvas/NameWindow/Name guest\n"
           "click GarageCanvas/NameWindow/Ok\n" +
           Connect() +
           "until GarageCanvas/Online/Rooms/Public/Count 1 40\n"
           "expect GarageCanvas/Online/Rooms/Private/Count 0\n"
           "expect " +
           room +
           "/Name\" HOST\n"
           "expect " +
           room +
           "/Mode\" \"FREE RIDE\"\n"
           "expect " +
           room +
           "/Map\" \"BIG CITY \"\n"
           "expect " +
           room +
           "/Players\" 1/6\n"
           "# two presses in one frame: the second finds the first one's client running\n"
           "click " +
           room +
           "/Join\"\n"
           "click " +
           room +
           "/Join\"\n"
           "frames 2\n"
           "show\n"
           "# the test stops the relay now, and starts it again\n"
           "until GarageCanvas/Notification/Panel/Text \"DISCONECTED FROM SERVER\" 60\n"
           "until GarageCanvas/Online/Rooms/Private/Count 1 90\n"
           "# each notice of the reconnection closes the banner 6 s after it, whatever it shows by then\n"
           "seconds 7\n"
           "expect GarageCanvas/Online/Rooms/Public/Count 0\n"
           "click GarageCanvas/Online/Rooms/Private/Show\n"
           "until " +
           room +
           "/Mode\" PARKING 60\n"
           "expect " +
           room +
           "/Name\" HOST\n"
           "expect " +
           room +
           "/Map\" HARBOUR\n"
           "expect " +
           room +
           "/Players\" 1/2\n"
           "click " +
           room +
           "/Join\"\n"
           "type GarageCanvas/Online/PassWindow/Password wrong\n"
           "click GarageCanvas/Online/PassWindow/Join\n"
           "until GarageCanvas/Notification/Panel/Text \"WRONG PASS - TRY AGAIN\" 60\n"
           "expect GarageCanvas/Online/PassWindow/Password wrong\n"
           "type GarageCanvas/Online/PassWindow/Password s3cret\n"
           "click GarageCanvas/Online/PassWindow/Join\n"
           "seconds 2\n"
           "show\n";
}

}  // namespace

// Order matters here: first relay, both games, proof that each has reached the free-ride stage,
// relay stopped, relay started again, client finished. The scripts can't see the test, so the test
// follows them through their printed output.
TEST(OnlineRooms, TwoPlayersListCreateAndJoinRoomsThroughARelayThatRestarts) {
    const fs::path dir = fs::temp_directory_path() / ("qm-rooms-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // These names serve three times: as the data folder, as the stem of the .qms script beside it,
    // and as the `who` given to StartOnlineGame. All three have to agree.
    for (const char* sub : {"host", "client"}) fs::create_directories(dir / sub);
    std::ofstream(dir / "host.qms") << HostScript();
    std::ofstream(dir / "client.qms") << ClientScript();
    {
        // The inner block ends the life of procs before the folder it works in is deleted at the
        // bottom.
        ChildProcesses procs(dir);
        // The name is the key under which procs keeps the output, so the second relay gets its
        // own, relay2. Port and http are parameters because the first start passes 0 and reads the
        // actual ports from the output, while the second has to repeat those.
        auto relay = [&](const std::string& name, const std::string& port, const std::string& http) {
            return procs.Start(name, {QM_RELAY_BINARY, "--port", port, "--http", http, "--name", "Test relay"});
        };
        pid_t first = relay("relay", "0", "0");
        ASSERT_GT(first, 0);
        const std::string port = procs.AwaitAfter("relay", "listening on 127.0.0.1:");
        const std::string page = procs.AwaitAfter("relay", "server list on http://127.0.0.1:");
        ASSERT_FALSE(port.empty() || page.empty()) << procs.Output("relay");
        const std::string list = "http://127.0.0.1:" + page.substr(0, page.find('/')) + "/";
        ASSERT_GT(e2e::StartOnlineGame(procs, dir, "host", list), 0);
        const pid_t client = e2e::StartOnlineGame(procs, dir, "client", list);
        ASSERT_GT(client, 0);

        // This line answers the client's second press on Join, so it tells the test that the first
        // press has already started a client. Stopping the relay earlier could leave the script
        // without a connection to lose.
        ASSERT_TRUE(e2e::AwaitText(procs, "client", "Server or client already running", 90)) << procs.Output("client");
        // The client may see the room before its host has shown the city: the relay goes only after both.
        ASSERT_TRUE(e2e::AwaitText(procs, "host", "scene: BigCity", 30)) << procs.Output("host");
        ::kill(first, SIGTERM);
        // The first relay has to be gone before the next one starts, or its ports could still be
        // taken.
        ASSERT_EQ(procs.Wait(first, 10), 0) << procs.Output("relay");
        // Same ports as before: the games were started with the old list address and are never
        // told of another.
        ASSERT_GT(relay("relay2", port, page.substr(0, page.find('/'))), 0);

        // Only the client's exit code counts; the host is still in its closing wait at this point.
        // Both outputs are copied now so that a failure can print the two sides together.
        const int clientRc = procs.Wait(client, 150);
        const std::string c = procs.Output("client"), h = procs.Output("host");
        EXPECT_EQ(clientRc, 0) << c << "\n---- host\n" << h << "\n---- relay\n" << procs.Output("relay2");
        EXPECT_TRUE(std::regex_search(c, std::regex("Server 0/Ping \"[0-9]+ms\""))) << "the server row shows its ping";
        // In this test the lobby scene belongs to the parking room, which the client enters only
        // after its second password attempt.
        EXPECT_NE(c.find("scene: VsCarsScene"), std::string::npos) << "the right password joined";
        EXPECT_NE(h.find("scene: BigCity"), std::string::npos) << "the free-ride room opened the city";
        EXPECT_NE(h.find("scene: VsCarsScene"), std::string::npos) << "the parking room opened the lobby";
    }
    fs::remove_all(dir);
}
