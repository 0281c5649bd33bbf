// Three programs on loopback: a relay, a host that opens a free-ride room in the city, and a
// client that joins it late. The host runs the traffic; the client sees the host's traffic cars
// and gets the lights as they are when it comes in, then each change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/OnlineGames.hpp"

namespace {

namespace fs = std::filesystem;

const char* kServer = e2e::kServerRow;
const char* kRoom = e2e::kRoomRow;
// A player who has driven before: no first-level control choice stops the time.
const char* kPrefs = R"({"PassedLevel_0":{"i":1}})";

std::string HostScript() {
    return e2e::ConnectAs("host", "Test relay") +
           "until GarageCanvas/Online/Rooms/Retrieving/Text \"RETRIEVING ROOMS...\" 20\n"
           "click GarageCanvas/Online/Modes/FreeRide\n"
           "click GarageCanvas/Online/NewRoom\n"
           "frames 2\n"
           "click GarageCanvas/Online/RoomCreator/Create\n"
           "seconds 8\n"
           "show\n"
           "seconds 60\n";
}

std::string ClientScript() {
    const std::string room = kRoom;
    return e2e::ConnectAs("guest", "Test relay") + "until " + room +
           "/Players\" 1/6 40\n"
           "# in late, while the host's lights go round\n"
           "seconds 10\n"
           "click " +
           room +
           "/Join\"\n"
           "seconds 4\n"
           "show\n"
           "seconds 9\n"
           "show\n";
}

// The junction lines of the `n`-th show after the scene "BigCity" opened: junction -> its lamps.
std::map<std::string, std::string> Junctions(const std::string& out, int n) {
    std::map<std::string, std::string> lights;
    size_t at = out.find("scene: BigCity");
    for (int i = 0; i < n && at != std::string::npos; ++i) at = out.find("scene: BigCity", at + 1);
    if (at == std::string::npos) return lights;
    const size_t end = out.find("scene: ", at + 1);
    std::istringstream lines(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
    const std::string prefix = "  state  Traffic/Junctions/";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t lamps = line.find(" lights ");
        lights[line.substr(prefix.size(), lamps - prefix.size())] = line.substr(lamps + 8);
    }
    return lights;
}

}  // namespace

TEST(OnlineTraffic, ALateJoinerOfAFreeRideSeesTheHostsTrafficAndItsLightsAsTheyAreThenTheirChanges) {
    const fs::path dir = fs::temp_directory_path() / ("qm-online-traffic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"host", "client"}) {
        fs::create_directories(dir / sub);
        std::ofstream(dir / sub / "prefs.json") << kPrefs;
    }
    std::ofstream(dir / "host.qms") << HostScript();
    std::ofstream(dir / "client.qms") << ClientScript();
    {
        ChildProcesses procs(dir);
        ASSERT_GT(procs.Start("relay", {QM_RELAY_BINARY, "--port", "0", "--http", "0", "--name", "Test relay"}), 0);
        const std::string list = e2e::ServerListOf(procs, "relay");
        ASSERT_FALSE(list.empty()) << procs.Output("relay");
        ASSERT_GT(e2e::StartOnlineGame(procs, dir, "host", list), 0);
        const pid_t client = e2e::StartOnlineGame(procs, dir, "client", list);
        ASSERT_GT(client, 0);
        const int rc = procs.Wait(client, 150);
        const std::string c = procs.Output("client"), h = procs.Output("host");
        ASSERT_EQ(rc, 0) << c << "\n---- host\n" << h;

        EXPECT_NE(h.find("INIT FREE RIDE"), std::string::npos) << h;
        EXPECT_NE(h.find("state  TrafficStarter traffic 15 of 15 cars"), std::string::npos) << h;
        EXPECT_EQ(c.find("state  TrafficStarter traffic"), std::string::npos)
            << "the client runs no traffic of its own";
        EXPECT_NE(c.find("traffic car, "), std::string::npos) << "the host's cars come near the client's\n" << c;

        // The scene as built shows north and south green everywhere; the host's junctions turn
        // out of step, so the lamps the client is given at once differ from that somewhere.
        const auto first = Junctions(c, 0), later = Junctions(c, 1);
        ASSERT_FALSE(first.empty()) << c;
        ASSERT_FALSE(later.empty()) << c;
        int asBuilt = 0, changed = 0;
        for (const auto& [junction, lamps] : first) {
            asBuilt += lamps == "from N green, from E red, from S green, from W red";
            const auto it = later.find(junction);
            changed += it != later.end() && it->second != lamps;
        }
        EXPECT_LT(asBuilt, static_cast<int>(first.size())) << "the current lamps came with the join\n" << c;
        EXPECT_GT(changed, 0) << "and then their changes\n" << c;
    }
    fs::remove_all(dir);
}
