// Three processes on loopback: a real relay, a host and a client of the library's test scene,
// each client and host driven by a script that waits for the other with `until`.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every process a test starts, ended (killed if need be) when the test ends, whatever happened.
class Processes {
public:
    explicit Processes(const fs::path& dir) : dir_(dir) {}
    ~Processes() {
        for (pid_t p : pids_) {
            ::kill(p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
    }
    pid_t Start(const std::string& name, std::vector<std::string> args) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string out = (dir_ / (name + ".out")).string();
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        pids_.push_back(pid);
        return pid;
    }
    /// The exit code, or -1 when it has not ended within `seconds`.
    int Wait(pid_t pid, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pids_.erase(std::remove(pids_.begin(), pids_.end(), pid), pids_.end());
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string Output(const std::string& name) const {
        std::ifstream in(dir_ / (name + ".out"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path dir_;
    std::vector<pid_t> pids_;
};

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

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

TEST(Loopback, RelayHostAndClientPlayTheTestSceneThrough) {
    fs::path dir = fs::temp_directory_path() / ("qm-loopback-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteFile(dir / "host.qms", kHost);
    WriteFile(dir / "client.qms", kClient);
    {
        Processes procs(dir);
        ASSERT_GT(procs.Start("relay", {QM_RELAY_BINARY, "--port", "0"}), 0);
        std::string port;
        for (int i = 0; i < 500 && port.empty(); ++i) {
            std::string out = procs.Output("relay");
            auto at = out.find("listening on 127.0.0.1:");
            auto eol = out.find('\n', at);
            if (at != std::string::npos && eol != std::string::npos) port = out.substr(at + 23, eol - at - 23);
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(port.empty()) << procs.Output("relay");
        pid_t host = procs.Start("host", {QM_PEER_BINARY, "--relay", port, "--name", "HOST", "--script", (dir / "host.qms").string()});
        pid_t client = procs.Start("client", {QM_PEER_BINARY, "--relay", port, "--name", "CLIENT", "--script", (dir / "client.qms").string()});
        const int hostRc = procs.Wait(host, 150);
        const int clientRc = procs.Wait(client, 30);
        EXPECT_EQ(hostRc, 0) << procs.Output("host");
        EXPECT_EQ(clientRc, 0) << procs.Output("client");
        const std::string c = procs.Output("client"), h = procs.Output("host");
        EXPECT_NE(c.find("hook name HOST (remote)"), std::string::npos);
        EXPECT_NE(h.find("Command CmdSetName refused: connection"), std::string::npos);
        EXPECT_EQ(h.find("target welcome CLIENT"), std::string::npos);  // the target went to its owner only
    }
    fs::remove_all(dir);
}

}  // namespace
