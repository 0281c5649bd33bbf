/*
 * Gives relay tests ENet clients driven by hand and the raw packets they send. The builder
 * functions lay out a request as an op byte and its fields; a peer sends those bytes over its link
 * and keeps the replies for the test to search. Two further types load a relay with many links or
 * with bare connect commands. Nothing here has a thread of its own: replies are read only inside
 * the Service() calls, which a test must alternate with the relay's. ENet has to be initialised
 * first.
 */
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
    /// `from`: the loopback address to send from (127.0.0.x), or any.
    explicit RawPeer(uint16_t port, const char* from = nullptr) {
        ENetAddress source{};
        // The port stays 0, so the system picks a free one and only the address is fixed.
        if (from) enet_address_set_host_ip(&source, from);
        host_ = enet_host_create(from ? &source : nullptr, 1, kChannels, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        // This only queues the connect command. `connected` turns true in a later Service(), once
        // the other side has answered.
        peer_ = enet_host_connect(host_, &a, kChannels, 0);
    }
    ~RawPeer() {
        // Tells the other side at once, so it need not wait for a timeout. peer_ lies inside
        // host_, so this must come before the host is destroyed.
        if (peer_ && connected) enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    void Send(const Bytes& b, uint8_t channel = 0) {
        // Channel 0 is reliable and keeps its order; packets on other channels may be lost. The
        // flush sends now, as the test may not service this peer for a while.
        ENetPacket* p = enet_packet_create(b.data(), b.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, channel, p);
        enet_host_flush(host_);
    }
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            // `closed` means that the link ended from outside or failed to open. Leave() raises no
            // event and clears only `connected`.
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) closed = true, connected = false;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The bytes are copied out because the packet is destroyed on the next line.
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
    // A match holds at least its op byte, so empty means none came. Old messages count until the
    // test clears the inbox.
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

// An empty password is still written, so the packet has the same fields with or without one.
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

inline Bytes Ping(uint32_t token = 1) {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Ping));
    w.WriteUInt32(token);
    return w.bytes();
}

inline ENetAddress Address(const char* ip, uint16_t port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, ip);
    a.port = port;
    return a;
}

// A stranger's UDP socket on one loopback address that sends ENet connect commands, each with a
// connect id of its own, and never answers: every one would open a half-open link.
class Forger {
public:
    explicit Forger(const char* from) : socket_(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM)) {
        ENetAddress a = Address(from, 0);
        enet_socket_bind(socket_, &a);
    }
    ~Forger() { enet_socket_destroy(socket_); }
    void Connect(uint16_t port, uint32_t connectId) {
        // Packed, so no padding follows the 2-byte peerID and the struct is the datagram byte for
        // byte.
        struct {
            enet_uint16 peerID;
            ENetProtocolConnect connect;
        } ENET_PACKED d{};
        // The maximum id marks a sender that has no link yet. No sent-time flag is set beside it,
        // so the header ends after these two bytes.
        d.peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID);
        d.connect.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_CONNECT) |
                                   static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
        d.connect.header.channelID = 0xFF;
        d.connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
        d.connect.incomingSessionID = d.connect.outgoingSessionID = 0xFF;
        d.connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
        d.connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        d.connect.channelCount = ENET_HOST_TO_NET_32(kChannels);
        d.connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        d.connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        d.connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        // ENet takes a connect with the same id from the same address and port for a repeat, so
        // the caller must vary it to open another link.
        d.connect.connectID = connectId;
        ENetBuffer b{&d, sizeof d};
        ENetAddress to = Address("127.0.0.1", port);
        enet_socket_send(socket_, &to, &b, 1);
    }

private:
    ENetSocket socket_;
};

// Many players' links from one address on one ENet host: each says hello once connected and
// then idles.
class Crowd {
public:
    Crowd(uint16_t port, const char* from, size_t links) {
        ENetAddress source = Address(from, 0);
        host_ = enet_host_create(&source, links, kChannels, 0, 0);
        // 4 << 20 asks for a 4 MiB buffer, as the replies to all links arrive at this one socket.
        enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        ENetAddress to = Address("127.0.0.1", port);
        for (size_t i = 0; i < links; ++i) enet_host_connect(host_, &to, kChannels, 0);
    }
    // Destroying the host sends no disconnects, so the other side is not told that these links are
    // gone.
    ~Crowd() { enet_host_destroy(host_); }
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                // The hello is only queued here; the loop's next enet_host_service() call sends
                // it.
                const Bytes hello = Hello(kDefaultAuthKey);
                enet_peer_send(e.peer, 0, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                welcomed += e.packet->dataLength > 0 && e.packet->data[0] == static_cast<uint8_t>(Op::Welcome);
                enet_packet_destroy(e.packet);
            }
        }
    }
    size_t welcomed = 0;

private:
    ENetHost* host_;
};

}  // namespace relaytest
