// Three processes on loopback: a real relay, a host and a client of the library's test scene,
// each client and host driven by a script that waits for the other with `until`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildProcesses.hpp"

namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a child process started afterwards reads the whole script.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The pawn counts are how the two scripts keep in step. After NetYard loads, 2 means both players
// are in, 1 means the client has clicked Stop, and 2 again means it has rejoined. Only then does
// the host click Stop, which is what the client's last `until` waits for.
const char* kHost = R"(until Peer/Relay authenticated 10
click Peer/Host
until Peer/Scene NetArena 10
click Peer/Name
until Peer/Names "CLIENT,HOST" 30
# the client's forged command on the host's player is refused, and changes nothing
until Peer/Refused 1 30
expect Peer/Names CLIENT,HOST
click Peer/Yard
until Peer/Scene NetYard 10
until Peer/Pawns 2 20
# the client leaves: its player goes; it comes back: a new one
until Peer/Pawns 1 30
until Peer/Pawns 2 30
click Peer/Stop
frames 30
)";

// The client sees both pawns in NetYard before it clicks Stop, so its leaving is a real drop from
// 2 to 1 on the host. Shifting a step here means shifting its partner in the host script.
const char* kClient = R"(until Peer/Relay authenticated 10
until Peer/Rooms 1 20
click Peer/Join
until Peer/Scene NetArena 10
# a late joiner: the host's name arrives with the full state, and its hook runs
until Peer/Names HOST 10
click Peer/Name
until Peer/Target "welcome CLIENT" 10
until Peer/Said "CLIENT joined" 10
click Peer/Forge
until Peer/Scene NetYard 30
until Peer/Pawns 2 10
click Peer/Stop
until Peer/Scene NetBoot 10
until Peer/Rooms 1 10
click Peer/Join
until Peer/Scene NetYard 10
# the host stops: back to the offline scene
until Peer/Scene NetBoot 30
)";

// The process id in the directory name keeps test runs going on at the same time from overwriting
// each other's scripts.
TEST(Loopback, RelayHostAndClientPlayTheTestSceneThrough) {
    fs::path dir = fs::temp_directory_path() / ("qm-loopback-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteFile(dir / "host.qms", kHost);
    WriteFile(dir / "client.qms", kClient);
    {
        // The inner block ends the life of `procs` before the directory it was given is removed.
        ChildProcesses procs(dir);
        // Port 0 lets the system pick a free port, so the number has to be read back from the
        // relay's own output before a peer can be started.
        ASSERT_GT(procs.Start("relay", {QM_RELAY_BINARY, "--port", "0"}), 0);
        const std::string port = procs.AwaitAfter("relay", "listening on 127.0.0.1:");
        ASSERT_FALSE(port.empty()) << procs.Output("relay");
        pid_t host = procs.Start(
            "host", {QM_PEER_BINARY, "--relay", port, "--name", "HOST", "--script", (dir / "host.qms").string()});
        pid_t client = procs.Start(
            "client", {QM_PEER_BINARY, "--relay", port, "--name", "CLIENT", "--script", (dir / "client.qms").string()});
        // The host is awaited first because its script ends by stopping the game, and the client's
        // script can finish only after that.
        const int hostRc = procs.Wait(host, 150);
        const int clientRc = procs.Wait(client, 30);
        EXPECT_EQ(hostRc, 0) << procs.Output("host");
        EXPECT_EQ(clientRc, 0) << procs.Output("client");
        const std::string c = procs.Output("client"), h = procs.Output("host");
        EXPECT_NE(c.find("hook name HOST (remote)"), std::string::npos);
        // The client's script shows only that it clicked Forge. This line in the host's output
        // shows that the forged command arrived there and was turned down.
        EXPECT_NE(h.find("Command CmdSetName refused: connection"), std::string::npos);
        EXPECT_EQ(h.find("target welcome CLIENT"), std::string::npos);  // the target went to its owner only
    }
    fs::remove_all(dir);
}

}  // namespace
