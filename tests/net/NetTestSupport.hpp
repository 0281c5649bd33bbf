/*
 * Each outgoing call is recorded in a public field, and nothing is delivered by itself. Poll is
 * empty, so input reaches the library only when a test calls the inherited OnServer... and
 * OnClient... callbacks, which makes the order of events entirely the test's choice.
 */
#pragma once
// A transport that stays in the process: the test plays the remote peers by handing it raw
// messages and reading what the library sent.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/net/Transport.hpp"

namespace nettest {

using Bytes = std::vector<uint8_t>;

class FakeTransport : public engine::net::Transport {
public:
    ENGINE_COMPONENT(FakeTransport)
    bool ClientConnect(const std::string& address) override {
        // Accepting the address does not bring the link up: ClientConnected stays false until the
        // test sets `clientUp`.
        connectTo = address;
        return true;
    }
    bool ClientConnected() const override { return clientUp; }
    // The bytes are copied, so the record doesn't depend on the caller's buffer. The last argument
    // is ignored.
    void ClientSend(const uint8_t* d, size_t n, int) override { toServer.emplace_back(d, d + n); }
    void ClientDisconnect() override { clientUp = false; }
    bool ServerStart() override { return serverUp = true; }
    bool ServerActive() const override { return serverUp; }
    void ServerSend(int id, const uint8_t* d, size_t n, int) override { toClient[id].emplace_back(d, d + n); }
    // Only notes the id. OnServerDisconnected is not called, so a test that wants that event
    // raises it itself.
    void ServerDisconnect(int id) override { kicked.push_back(id); }
    void ServerStop() override { serverUp = false; }
    void Poll() override {}

    std::string connectTo;
    bool clientUp = false, serverUp = false;
    std::vector<Bytes> toServer;
    std::map<int, std::vector<Bytes>> toClient;
    std::vector<int> kicked;
};

inline Bytes Msg(std::initializer_list<uint8_t> head, const engine::net::NetWriter& rest = {}) {
    Bytes b(head);
    b.insert(b.end(), rest.bytes().begin(), rest.bytes().end());
    return b;
}

}  // namespace nettest
