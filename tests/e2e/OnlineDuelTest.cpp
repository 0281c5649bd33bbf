// The scripted duel of scripts/duel: a relay and two games on loopback, the host and the guest each
// driven by its script, which waits for the other with `until`. The test reads what both saw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ChildProcesses.hpp"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What comes after the first `marker` in `out`.
std::string After(const std::string& out, const std::string& marker) {
    const auto at = out.find(marker);
    return at == std::string::npos ? std::string() : out.substr(at);
}

}  // namespace

TEST(OnlineDuel, TwoPlayersMeetReadyUpChatAndTheFirstToParkWinsOnBothScreensAmidTheHostsTraffic) {
    const fs::path dir = fs::temp_directory_path() / ("qm-duel-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int rc = -1;
    {
        ChildProcesses procs(dir);
        const pid_t duel = procs.Start("duel", {"/bin/bash", QM_SOURCE_DIR "/scripts/duel", "--script", "--build",
                                                QM_BUILD_DIR, "--out", (dir / "run").string()});
        ASSERT_GT(duel, 0);
        rc = procs.Wait(duel, 240);
        ASSERT_EQ(rc, 0) << procs.Output("duel");
    }
    const std::string host = ReadText(dir / "run" / "host.out"), guest = ReadText(dir / "run" / "guest.out");

    // The lobby: each sees the other's name, rank and flag.
    const std::string hostLobby = After(host, "scene: VsCarsScene"), guestLobby = After(guest, "scene: VsCarsScene");
    EXPECT_TRUE(Has(hostLobby, "VsCanvas/SecondPlayer/Name \"GUEST\"")) << host;
    EXPECT_TRUE(Has(hostLobby, "VsCanvas/SecondPlayer/Rank \"RANK 1\""));
    EXPECT_TRUE(Has(hostLobby, "VsCanvas/SecondPlayer/FlagFrame/Flag \"Flags/fr\""));
    EXPECT_TRUE(Has(hostLobby, "button VsCanvas/SecondPlayer/ReadyButton \"READY\" (locked)"))
        << "the guest's own button";
    EXPECT_TRUE(Has(guestLobby, "VsCanvas/FirstPlayer/Name \"HOST\"")) << guest;
    EXPECT_TRUE(Has(guestLobby, "VsCanvas/FirstPlayer/Rank \"RANK 1\""));
    EXPECT_TRUE(Has(guestLobby, "VsCanvas/FirstPlayer/FlagFrame/Flag \"Flags/de\""));
    EXPECT_TRUE(Has(guestLobby, "VsCanvas/FirstPlayer/Ready \"READY\""));

    // Both ready: the host moves both into the map, where each car takes its pose of the level.
    EXPECT_TRUE(Has(host, "CHANGE MAP TO Harbour"));
    EXPECT_TRUE(Has(host, "1ST PLAYER POS (14.00, 0.60, 8.00)"));
    EXPECT_TRUE(Has(host, "2ND PLAYER POS (18.00, 0.60, 8.00)"));
    EXPECT_TRUE(Has(guest, "scene: Harbour"));

    // The guest sees the host's paint and plate on the host's car, and its own as they are.
    EXPECT_TRUE(Has(
        After(guest, "scene: Harbour"),
        "\"HOST\" paint #1A33E6 glass #000000CC rim #FFFFFF wheel \"Wheel Steel\" spoiler none plate USA \"DUEL1\""));
    EXPECT_TRUE(Has(guest, "\"GUEST\" (own) paint #D9261A"));

    // Chat both ways, the barrier the host drove through raised on both, the result on both.
    const std::string chat = "LevelCanvas/ChatWindow/Chat/Messages \"HOST: hello from host\\nGUEST: hi host\\n\"";
    EXPECT_TRUE(Has(host, chat));
    EXPECT_TRUE(Has(guest, chat));
    EXPECT_TRUE(Has(host, "OpenTrigger barrier open"));
    EXPECT_TRUE(Has(guest, "OpenTrigger barrier open"));
    EXPECT_TRUE(Has(guest, "LostPanel/Window/Body/Reason \"FAILED\""));
    EXPECT_FALSE(Has(host, "LostPanel/Window/Body/Reason \"FAILED\""));

    // The host runs the level's traffic round the yard; the guest is shown the host's cars with the
    // lights the host gives them (a copy's lamps start out dark).
    EXPECT_TRUE(Has(host, "PLAYER SETTED  FOUND "));
    EXPECT_TRUE(Has(host, "state  TrafficStarter traffic 6 of 6 cars"));
    EXPECT_FALSE(Has(guest, "state  TrafficStarter traffic")) << "the guest runs no traffic of its own";
    EXPECT_TRUE(Has(After(guest, "scene: Harbour"), " traffic car, ")) << guest;
    EXPECT_TRUE(Has(After(guest, "scene: Harbour"), "; lit: headlights, tail lights")) << guest;

    // The host's result ends by leaving the room, and the guest is sent back to the garage.
    EXPECT_TRUE(Has(After(guest, "Reason \"FAILED\""), "scene: GarageScene"));
    EXPECT_TRUE(Has(After(host, "LEVEL COMPLETE"), "scene: GarageScene"));
    fs::remove_all(dir);
}
