#pragma once
// A bare ENet peer that says exactly what a test tells it, and the relay requests it sends.
#include <enet/enet.h>

#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayProtocol.hpp"

namespace relaytest {

using namespace engine::relay;
using engine::net::NetReader;
using engine::net::NetWriter;

using Bytes = std::vector<uint8_t>;

// A bare ENet peer that says exactly what a test tells it.
class RawPeer {
public:
    explicit RawPeer(uint16_t port) {
        host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, kChannels, 0);
    }
    ~RawPeer() {
        if (peer_ && connected) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    void Send(const Bytes& b, uint8_t channel = 0) {
        ENetPacket* p = enet_packet_create(b.data(), b.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, channel, p);
        enet_host_flush(host_);
    }
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) closed = true, connected = false;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                inbox.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
        }
    }
    /// The last message received of this kind, or empty.
    Bytes Last(Op op) const {
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
            if (!it->empty() && (*it)[0] == static_cast<uint8_t>(op)) return *it;
        return {};
    }
    bool Got(Op op) const { return !Last(op).empty(); }
    void Leave() {
        enet_peer_disconnect_now(peer_, 0);
        connected = false;
    }

    bool connected = false, closed = false;
    std::vector<Bytes> inbox;

private:
    ENetHost* host_;
    ENetPeer* peer_;
};

inline Bytes Hello(const std::string& key) {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Hello));
    w.WriteByte(kProtocolVersion);
    w.WriteString(std::string_view(key));
    return w.bytes();
}

inline Bytes Create(const std::string& name, const std::string& data, uint8_t size, const std::string& password = "") {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Create));
    w.WriteString(std::string_view(name));
    w.WriteString(std::string_view(data));
    w.WriteByte(size);
    w.WriteString(std::string_view(password));
    return w.bytes();
}

inline Bytes Join(uint32_t room, const std::string& password = "") {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Join));
    w.WriteUInt32(room);
    w.WriteString(std::string_view(password));
    return w.bytes();
}

inline Bytes Op1(Op op) { return {static_cast<uint8_t>(op)}; }

}  // namespace relaytest
