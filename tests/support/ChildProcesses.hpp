#pragma once
// Programs a test starts as processes of their own, each writing to a file in the test's folder,
// and every one of them ended (killed if need be) when the test ends, whatever happened. Each
// runs in a process group of its own, which goes with it: a script's own children end too.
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

class ChildProcesses {
public:
    explicit ChildProcesses(const std::filesystem::path& dir) : dir_(dir) {}
    ~ChildProcesses() {
        for (pid_t p : pids_) {
            ::kill(-p, SIGKILL);
            ::waitpid(p, nullptr, 0);
        }
    }
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    /// Starts args[0] with its output (and errors) in NAME.out; -1 when it cannot start.
    pid_t Start(const std::string& name, std::vector<std::string> args) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string out = (dir_ / (name + ".out")).string();
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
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
                ::kill(-pid, SIGKILL);  // whatever it left running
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
    /// What follows `prefix` up to the end of its line in NAME's output, once it has been
    /// written; empty when it is not there within `seconds`.
    std::string AwaitAfter(const std::string& name, const std::string& prefix, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const std::string out = Output(name);
            const auto at = out.find(prefix);
            const auto eol = at == std::string::npos ? at : out.find('\n', at);
            if (eol != std::string::npos) return out.substr(at + prefix.size(), eol - at - prefix.size());
            if (std::chrono::steady_clock::now() > end) return "";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    std::filesystem::path dir_;
    std::vector<pid_t> pids_;
};
