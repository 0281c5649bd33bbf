#pragma once
// Games that play online in a test: a relay process with its server list, and players' games
// that take their servers from it, each with a data folder and a script in the test's folder.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcesses.hpp"

namespace e2e {

inline const char* kServerRow = "\"GarageCanvas/Online/Servers/Content/Server 0";
inline const char* kRoomRow = "\"GarageCanvas/Online/Rooms/Content/Room 0";

/// The server list the relay started as `relay` serves, read from its first lines; empty when
/// it never said.
inline std::string ServerListOf(ChildProcesses& procs, const std::string& relay) {
    const std::string page = procs.AwaitAfter(relay, "server list on http://127.0.0.1:");
    return page.empty() ? page : "http://127.0.0.1:" + page.substr(0, page.find('/')) + "/";
}

/// Starts the game of player `who`: data in DIR/who, the script DIR/who.qms, servers from `list`,
/// and `options` (such as --content DIR) before the script.
inline pid_t StartOnlineGame(ChildProcesses& procs, const std::filesystem::path& dir, const std::string& who,
                             const std::string& list, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args{QM_BINARY,
                                  "--data",
                                  (dir / who).string(),
                                  "--server-list",
                                  list,
                                  "--server-list-fallback",
                                  list + "QuellmarkServerList.txt"};
    args.insert(args.end(), options.begin(), options.end());
    for (const std::string& a : {std::string("run"), std::string("--script"), (dir / (who + ".qms")).string()})
        args.push_back(a);
    return procs.Start(who, args);
}

/// Script lines of a first launch: the name window answered with `name` (and `country` when
/// given), then the online panel and a connection to the listed relay `relay` once its row shows.
inline std::string ConnectAs(const std::string& name, const std::string& relay, const std::string& country = "") {
    std::string lines = "seconds 1\ntype GarageCanvas/NameWindow/Name " + name + "\n";
    if (!country.empty()) lines += "choose GarageCanvas/NameWindow/Country " + country + "\n";
    return lines + "click GarageCanvas/NameWindow/Ok\nclick GarageCanvas/Drive\nclick GarageCanvas/Modes/Online\n" +
           "frames 2\nuntil " + kServerRow + "/Name\" \"" + relay + "\" 60\nseconds 2\nclick " + kServerRow +
           "/Connect\"\n";
}

/// Waits until NAME's output holds `text`; false when it does not within `seconds`.
inline bool AwaitText(ChildProcesses& procs, const std::string& name, const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (procs.Output(name).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace e2e
