// quellmark-relay: the relay server that online rooms live on.
//
//   quellmark-relay [--port N] [--bind ADDR] [--http PORT] [--name NAME] [--public-address ADDR]
//                   [--auth-key KEY | --auth-key-file FILE] [--max-room-size N] [--max-rooms N]
//                   [--list-file PATH]
//
// Port 0 picks a free port; the ports bound are printed. The key comes from --auth-key, else
// --auth-key-file, else $QUELLMARK_RELAY_KEY, else the game's default; it is never printed.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/relay/RelayServer.hpp"
#include "engine/relay/ServerListPage.hpp"

namespace {

// The one thing the handler and main share. sig_atomic_t can be written whole from inside a signal
// handler, and volatile makes the service loop read it again on each turn.
volatile std::sig_atomic_t g_stop = 0;
// Raises the flag and no more: printing and closing sockets are not allowed inside a signal
// handler, so main does them after its loop.
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    engine::relay::RelayConfig config;
    // -1 stands for no --http at all, since 0 is a real request for a free port. Both ports are
    // plain ints so that the range check sees the typed number before it is narrowed to 16 bits.
    int httpPort = -1, port = 7777;
    std::string name = "Quellmark relay", publicAddress, keyFile, key, listFile;
    CLI::App app{"quellmark-relay: the relay server that online rooms live on", "quellmark-relay"};
    app.set_version_flag("--version", "quellmark-relay " QM_VERSION);
    app.footer(
        "The key comes from --auth-key, else --auth-key-file, else $QUELLMARK_RELAY_KEY, else the game's\n"
        "default; it is never printed. Port 0 picks a free port; the ports bound are printed.");
    app.add_option("--port", port, "the UDP port rooms live on")
        ->type_name("PORT")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--bind", config.bindAddress, "the address to bind")->type_name("ADDR")->capture_default_str();
    app.add_option("--http", httpPort, "serves the server list over HTTP on this port")
        ->type_name("PORT")
        ->check(CLI::Range(0, 65535));
    app.add_option("--name", name, "the server's name in the list")->capture_default_str();
    app.add_option("--public-address", publicAddress, "the address the server list names (default: --bind)")
        ->type_name("ADDR");
    // Kept so that count() can tell a missing --auth-key from one given with empty text.
    CLI::Option* keyOption = app.add_option("--auth-key", key, "the key peers must present")->type_name("KEY");
    app.add_option("--auth-key-file", keyFile, "the key is this file's first line (when no --auth-key)")
        ->type_name("FILE");
    app.add_option("--max-room-size", config.maxRoomSize, "players a room takes at most")
        ->type_name("N")
        ->check(CLI::Range(2, 255))
        ->capture_default_str();
    app.add_option("--max-rooms", config.maxRooms, "rooms the relay holds at most")
        ->type_name("N")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--list-file", listFile, "also writes the server list to this file, for any web server to serve")
        ->type_name("PATH");
    // CLI11 reports --help and --version by throwing as well; app.exit prints the text and returns
    // 0 for those. Every other parse error leaves with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    bool keyGiven = keyOption->count() > 0;
    // An unreadable or empty key file ends the program here instead of falling through to the
    // environment, so the relay does not start with a key other than the one asked for.
    if (!keyGiven && !keyFile.empty()) {
        std::ifstream in(keyFile);
        if (!in || !std::getline(in, key)) {
            std::cerr << "quellmark-relay: cannot read the key file " << keyFile << "\n";
            return 2;
        }
        keyGiven = true;
    }
    // An empty variable counts as unset. With no key from any source, config.authKey keeps the
    // value RelayConfig gave it.
    if (!keyGiven)
        if (const char* env = std::getenv("QUELLMARK_RELAY_KEY"); env && *env) key = env, keyGiven = true;
    if (keyGiven) config.authKey = key;
    config.port = static_cast<uint16_t>(port);

    engine::relay::RelayServer relay;
    // Start comes before the list is built: with --port 0 the real port is known only from
    // relay.port() afterwards. Failures from here on exit with 1, command-line mistakes with 2.
    if (!relay.Start(config)) {
        std::cerr << "quellmark-relay: " << relay.error() << "\n";
        return 1;
    }
    // endl flushes, so a program reading this through a pipe learns the port at once.
    std::cout << "quellmark-relay: listening on " << config.bindAddress << ":" << relay.port() << std::endl;
    const std::string address = publicAddress.empty() ? config.bindAddress : publicAddress;
    const std::string list = engine::relay::ServerListJson(name, address, relay.port(), relay.port());
    if (!listFile.empty()) {
        if (!engine::relay::WriteServerListFile(listFile, list)) {
            std::cerr << "quellmark-relay: cannot write the server list to " << listFile << "\n";
            return 1;
        }
        std::cout << "quellmark-relay: server list written to " << listFile << std::endl;
    }
    engine::relay::ServerListPage page;
    if (httpPort >= 0) {
        if (!page.Start(config.bindAddress, static_cast<uint16_t>(httpPort), list)) {
            std::cerr << "quellmark-relay: cannot serve the server list on port " << httpPort << "\n";
            return 1;
        }
        std::cout << "quellmark-relay: server list on http://" << config.bindAddress << ":" << page.port() << "/"
                  << std::endl;
    }
    // Until these lines run, either signal has its default effect and ends the process. Afterwards
    // the flag is tested between calls to Service, so a stop waits for the current call to return.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) relay.Service(50);
    page.Stop();
    relay.Stop();
    std::cout << "quellmark-relay: stopped" << std::endl;
    return 0;
}
