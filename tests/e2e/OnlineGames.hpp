#pragma once
// Games that play online in a test: a relay process with its server list, and players' games
// that take their servers from it, each with a data folder and a script in the test's folder.
#include <filesystem>
#include <string>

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

/// Starts the game of player `who`: data in DIR/who, the script DIR/who.qms, servers from `list`.
inline pid_t StartOnlineGame(ChildProcesses& procs, const std::filesystem::path& dir, const std::string& who,
                             const std::string& list) {
    return procs.Start(who, {QM_BINARY, "--data", (dir / who).string(), "--server-list", list,
                             "--server-list-fallback", list + "QuellmarkServerList.txt", "run", "--script",
                             (dir / (who + ".qms")).string()});
}

}  // namespace e2e
