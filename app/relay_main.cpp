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

#include "engine/relay/RelayServer.hpp"
#include "engine/relay/ServerListPage.hpp"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::cerr << "usage: quellmark-relay [--port N] [--bind ADDR] [--http PORT] [--name NAME] [--public-address ADDR]\n"
                 "                       [--auth-key KEY | --auth-key-file FILE] [--max-room-size N] [--max-rooms N]\n"
                 "                       [--list-file PATH]\n";
    return 2;
}

bool ParsePort(const char* s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < 0 || v > 65535) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::relay::RelayConfig config;
    int httpPort = -1, port = 7777;
    std::string name = "Quellmark relay", publicAddress, keyFile, key, listFile;
    bool keyGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = value();
        if (!v) return Usage();
        int n = 0;
        if (a == "--port") { if (!ParsePort(v, port)) return Usage(); }
        else if (a == "--http") { if (!ParsePort(v, httpPort)) return Usage(); }
        else if (a == "--bind") config.bindAddress = v;
        else if (a == "--name") name = v;
        else if (a == "--public-address") publicAddress = v;
        else if (a == "--auth-key") { key = v; keyGiven = true; }
        else if (a == "--auth-key-file") keyFile = v;
        else if (a == "--list-file") listFile = v;
        else if (a == "--max-room-size" && ParsePort(v, n) && n >= 2 && n <= 255) config.maxRoomSize = n;
        else if (a == "--max-rooms" && ParsePort(v, n) && n >= 1) config.maxRooms = static_cast<size_t>(n);
        else return Usage();
    }
    if (!keyGiven && !keyFile.empty()) {
        std::ifstream in(keyFile);
        if (!in || !std::getline(in, key)) {
            std::cerr << "quellmark-relay: cannot read the key file " << keyFile << "\n";
            return 2;
        }
        keyGiven = true;
    }
    if (!keyGiven)
        if (const char* env = std::getenv("QUELLMARK_RELAY_KEY"); env && *env) key = env, keyGiven = true;
    if (keyGiven) config.authKey = key;
    config.port = static_cast<uint16_t>(port);

    engine::relay::RelayServer relay;
    if (!relay.Start(config)) {
        std::cerr << "quellmark-relay: " << relay.error() << "\n";
        return 1;
    }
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
        std::cout << "quellmark-relay: server list on http://" << config.bindAddress << ":" << page.port() << "/" << std::endl;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) relay.Service(50);
    page.Stop();
    relay.Stop();
    std::cout << "quellmark-relay: stopped" << std::endl;
    return 0;
}
