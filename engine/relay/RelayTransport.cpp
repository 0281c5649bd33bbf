/*
 * Carries a game's client and server traffic over one ENet link to a relay, so that neither side
 * connects to the other directly. Control runs from ConnectToRelay through the handshake in Poll
 * to the relay's welcome; joining and hosting are refused before that. Outgoing messages gather in
 * per-destination batches that Flush turns into packets, while incoming packets pass from Poll to
 * Receive, which updates the room state and calls the callbacks. Poll must be called regularly,
 * since both directions and the connection itself advance there. Losing the link resets all
 * session state through Lost.
 */
#include "engine/relay/RelayTransport.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.hpp"
#include "engine/net/Enet.hpp"
#include "engine/net/NetCodec.hpp"

namespace engine::relay {

using net::NetReader;
using net::NetWriter;

// Copies the settings but not the socket, the link or the room state, so two transports never
// destroy the same ENet host. The copy has to connect for itself.
RelayTransport::RelayTransport(const RelayTransport& o)
    : net::Transport(o),
      serverAddress(o.serverAddress),
      serverPort(o.serverPort),
      endpointPort(o.endpointPort),
      authenticationKey(o.authenticationKey),
      roomName(o.roomName),
      roomData(o.roomData),
      roomSize(o.roomSize),
      roomPassword(o.roomPassword),
      joinPassword(o.joinPassword) {}

// Takes the link out of the count and frees the socket without going through Lost, so no loss
// callback runs during destruction.
RelayTransport::~RelayTransport() {
    CountLink(false);
    if (host_) enet_host_destroy(host_);
}

void RelayTransport::OnDestroy() { DisconnectFromRelay(); }

// Only starts the connection: the result arrives as an event in Poll, which then sends the hello.
// A call while a link exists does nothing, and a socket left from an earlier link is used again.
void RelayTransport::ConnectToRelay() {
    net::EnsureEnet();
    if (relay_) return;
    // The null address makes this a host that accepts no incoming connections; its single peer
    // slot is for the relay, and the zeros leave bandwidth unlimited.
    if (!host_) host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return Debug::LogError("Relay: cannot open a socket");
    ENetAddress a{};
    if (enet_address_set_host(&a, serverAddress.c_str()) != 0) {
        Debug::LogError("Relay: cannot resolve " + serverAddress);
        if (OnRelayLost) OnRelayLost();
        return;
    }
    a.port = serverPort;
    relay_ = enet_host_connect(host_, &a, kChannels, 0);
    if (!relay_) Debug::LogError("Relay: cannot connect to " + serverAddress);
    else enet_peer_timeout(relay_, 0, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
    CountLink(relay_ != nullptr);
}

// Adds this transport to openLinks at most once. counted_ remembers whether it is in there, so
// repeated calls with the same value, as from Lost and then the destructor, change nothing.
void RelayTransport::CountLink(bool open) {
    if (open == counted_) return;
    counted_ = open;
    openLinks += open ? 1 : -1;
}

void RelayTransport::DisconnectFromRelay() {
    if (!relay_) return;
    // ENet raises no disconnect event on this side after an immediate disconnect, so Lost has to
    // be called by hand. Batches still waiting are discarded, not sent.
    enet_peer_disconnect_now(relay_, 0);
    relay_ = nullptr;
    Lost();
}

void RelayTransport::Lost() {
    // Read before the fields below are cleared, or a client in a room, or still waiting to join
    // one, would never hear that it was disconnected.
    const bool wasClient = joinedRoom_ != 0 || joining_;
    authenticated_ = false;
    relay_ = nullptr;
    CountLink(false);
    rooms_.clear();
    listing_.clear();
    listingTotal_ = 0;
    outgoing_.clear();
    joinedRoom_ = hostedRoom_ = 0;
    joining_ = false;
    serverWanted_ = false;
    // The callbacks come last, so they see a fully reset transport and may start a new connection
    // from inside.
    if (wasClient && OnClientDisconnected) OnClientDisconnected();
    if (OnRelayLost) OnRelayLost();
}

void RelayTransport::Send(const std::vector<uint8_t>& bytes, int channel) {
    net::EnetSend(relay_, bytes.data(), bytes.size(), channel);
}

void RelayTransport::RequestRoomList() {
    if (!authenticated_) return;
    Send({static_cast<uint8_t>(Op::ListRooms)}, 0);
}

// ---------------------------------------------------------------- client side

bool RelayTransport::ClientConnect(const std::string& address) {
    if (!authenticated_) {
        Debug::LogError("Relay: join before the relay accepted this peer");
        return false;
    }
    // The whole text must be a decimal number from 1 up: "42" passes, "42x" leaves end at the x
    // and is refused, and so is "0".
    char* end = nullptr;
    unsigned long id = std::strtoul(address.c_str(), &end, 10);
    if (address.empty() || *end || id == 0 || id > 0xFFFFFFFFul) {
        Debug::LogError("Relay: \"" + address + "\" is not a room id");
        return false;
    }
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Join));
    w.WriteUInt32(static_cast<uint32_t>(id));
    w.WriteString(std::string_view(joinPassword));
    // Receive accepts a Joined answer only while this is set.
    joining_ = true;
    Send(w.bytes(), 0);
    return true;
}

void RelayTransport::ClientSend(const uint8_t* data, size_t size, int channel) {
    if (!joinedRoom_) return;
    Queue(0, data, size, channel);
}

void RelayTransport::ClientDisconnect() {
    // Sends the queued messages first, so they leave ahead of the Leave that takes this peer out
    // of the room.
    Flush();
    if (joinedRoom_ || joining_) Send({static_cast<uint8_t>(Op::Leave)}, 0);
    joinedRoom_ = 0;
    joining_ = false;
}

// ---------------------------------------------------------------- server side

bool RelayTransport::ServerStart() {
    if (!authenticated_) {
        Debug::LogError("Relay: hosting before the relay accepted this peer");
        return false;
    }
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Create));
    w.WriteString(std::string_view(roomName));
    w.WriteString(std::string_view(roomData));
    // The size travels as one byte, so 300 goes out as 255 instead of wrapping to 44.
    w.WriteByte(static_cast<uint8_t>(std::clamp(roomSize, 0, 255)));
    w.WriteString(std::string_view(roomPassword));
    Send(w.bytes(), 0);
    // Set before the relay has answered; hostedRoom_ stays 0 until Created arrives, and that pair
    // marks a pending request.
    serverWanted_ = true;
    return true;
}

void RelayTransport::ServerSend(int connectionId, const uint8_t* data, size_t size, int channel) {
    // Id 0 stands for the host in the batch table, so it must not get through as a client.
    if (!serverWanted_ || connectionId <= 0) return;
    Queue(connectionId, data, size, channel);
}

void RelayTransport::ServerDisconnect(int connectionId) {
    if (!serverWanted_ || connectionId <= 0) return;
    Flush();
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Kick));
    w.WriteUInt32(static_cast<uint32_t>(connectionId));
    Send(w.bytes(), 0);
}

void RelayTransport::ServerStop() {
    Flush();
    if (serverWanted_) Send({static_cast<uint8_t>(Op::Leave)}, 0);
    serverWanted_ = false;
    hostedRoom_ = 0;
}

// ---------------------------------------------------------------- batches

void RelayTransport::Queue(int to, const uint8_t* data, size_t size, int channel) {
    if (channel < 0 || channel >= kChannels) channel = 0;
    Batch& b = outgoing_[to][static_cast<size_t>(channel)];
    if (b.bytes.empty()) {
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(to == 0 ? Op::ToHost : Op::ToClient));
        if (to != 0) w.WriteUInt32(static_cast<uint32_t>(to));
        b.bytes = std::move(w.bytes());
        b.header = b.bytes.size();
    }
    // Measured against an empty batch, so a message is refused only if it could not fit in a
    // packet of its own, or if its length does not fit in two bytes.
    if (size > 0xFFFF || b.header + 2 + size > kMaxPacket)
        return Debug::LogError("Relay: a message of " + std::to_string(size) + " bytes is too large to send");
    // No room left beside the earlier messages: those go out now, and this one starts the next
    // packet.
    if (b.bytes.size() + 2 + size > kMaxPacket) SendBatch(b, channel);
    // Low byte first, as Unbatch reads it: a length of 300 is written as 0x2C, 0x01.
    b.bytes.push_back(static_cast<uint8_t>(size & 0xFF));
    b.bytes.push_back(static_cast<uint8_t>(size >> 8));
    b.bytes.insert(b.bytes.end(), data, data + size);
}

void RelayTransport::SendBatch(Batch& b, int channel) {
    if (b.bytes.size() > b.header && relay_) Send(b.bytes, channel);
    // Keeps the header, so the batch can be filled again for the same destination.
    b.bytes.resize(b.header);
}

void RelayTransport::Flush() {
    for (auto& [to, channels] : outgoing_)
        for (int c = 0; c < kChannels; ++c) SendBatch(channels[static_cast<size_t>(c)], c);
    // Drops the entries as well, so clients that have left do not pile up in the table.
    outgoing_.clear();
}

// Walks the length-prefixed messages and hands each to deliver, which returns false to stop early;
// that still counts as success. False means a length was cut short or ran past the end, and
// messages before that point have already been delivered.
template <class F>
bool RelayTransport::Unbatch(const uint8_t* data, size_t size, F&& deliver) {
    size_t at = 0;
    while (at < size) {
        if (size - at < 2) return false;
        const size_t n = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        // Compares with what remains instead of adding to the position, so a large length cannot
        // overflow the sum.
        if (n > size - at) return false;
        if (!deliver(data + at, n)) return true;
        at += n;
    }
    return true;
}

// ---------------------------------------------------------------- events

void RelayTransport::Poll() {
    if (!host_) return;
    ENetEvent e;
    // A callback run from Receive may change this transport, so host_ is tested again before each
    // event. The zero timeout keeps the call from blocking.
    while (host_ && enet_host_service(host_, &e, 0) > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                NetWriter w;
                w.WriteByte(static_cast<uint8_t>(Op::Hello));
                w.WriteByte(kProtocolVersion);
                w.WriteString(std::string_view(authenticationKey));
                Send(w.bytes(), 0);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                if (e.peer == relay_) {
                    Debug::Log("Relay: the link to " + serverAddress + " was lost");
                    Lost();
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                Receive(e.packet->data, e.packet->dataLength, e.channelID);
                // A received packet belongs to the caller, so the data given to the callbacks is
                // valid only during the call.
                enet_packet_destroy(e.packet);
                break;
            default:
                break;
        }
    }
    // Sends what was queued since the last Poll, replies from the callbacks above included; the
    // host flush then puts it on the wire without waiting for the next service.
    Flush();
    if (host_) enet_host_flush(host_);
}

// A list comes in parts: the first names the total, and the list is shown once all have come.
void RelayTransport::ReceiveRooms(NetReader& r, bool first) {
    if (first) {
        listing_.clear();
        listingTotal_ = 0;
    } else if (listing_.size() >= listingTotal_) {
        return;  // the rest of a list whose start was dropped
    }
    const uint16_t n = r.ReadUInt16();
    // Stops at the first failed read, so a large count in a short packet does not fill the list
    // with empty rooms.
    for (uint16_t i = 0; i < n && r.ok(); ++i) {
        RelayRoom room;
        room.id = r.ReadUInt32();
        room.name = r.ReadString();
        room.data = r.ReadString();
        room.maxPlayers = r.ReadByte();
        room.currentPlayers = r.ReadByte();
        room.isPrivate = r.ReadBool();
        listing_.push_back(std::move(room));
    }
    // A relay that sends one packet only ends it with the rooms.
    if (first) listingTotal_ = r.ok() && r.remaining() >= 4 ? r.ReadUInt32() : n;
    if (r.failed() || listing_.size() > kMaxListedRooms) {
        Debug::LogWarning("Relay: dropped a room list: " + (r.failed() ? r.error() : std::string("too many rooms")));
        listing_.clear();
        listingTotal_ = 0;
        return;
    }
    if (listing_.size() < listingTotal_) return;
    // The previous list stays visible until the new one is complete. With a total of 100 and 40
    // rooms in the first part, nothing is published until the other 60 have arrived.
    rooms_ = std::move(listing_);
    listing_.clear();
    listingTotal_ = 0;
    if (OnRoomListUpdated) OnRoomListUpdated();
}

void RelayTransport::Receive(const uint8_t* data, size_t size, int channel) {
    NetReader r(data, size);
    const auto op = static_cast<Op>(r.ReadByte());
    switch (op) {
        case Op::Welcome:
            authenticated_ = true;
            if (OnAuthenticated) OnAuthenticated();
            return;
        case Op::Refused: {
            (void)r.ReadByte();
            Debug::LogError("Relay refused this peer: " + r.ReadString());
            return;
        }
        case Op::RoomList:
            return ReceiveRooms(r, true);
        case Op::RoomListMore:
            return ReceiveRooms(r, false);
        case Op::Created:
            hostedRoom_ = r.ReadUInt32();
            return;
        case Op::Joined:
            // A join given up before its answer came: the Leave sent then has taken us out again.
            if (!joining_) return;
            joinedRoom_ = r.ReadUInt32();
            joining_ = false;
            if (OnClientConnected) OnClientConnected();
            return;
        case Op::JoinRefused: {
            lastRefusal_ = static_cast<JoinRefusal>(r.ReadByte());
            // The relay answers a refused create with this op too. Wanting a server without having
            // a room yet means the answer is for the create, so the client callback below is
            // skipped. It must be worked out before serverWanted_ is cleared.
            const bool hosting = serverWanted_ && !hostedRoom_;
            if (hosting) serverWanted_ = false;
            joining_ = false;
            if (OnJoinRefused) OnJoinRefused(lastRefusal_);
            if (!hosting && OnClientDisconnected) OnClientDisconnected();
            return;
        }
        case Op::ClientJoined: {
            const uint32_t id = r.ReadUInt32();
            // Ignored once the server has stopped, as a notice may still be on its way. The
            // relay's client id serves directly as the connection id.
            if (r.ok() && serverWanted_ && OnServerConnected) OnServerConnected(static_cast<int>(id));
            return;
        }
        case Op::ClientLeft: {
            const uint32_t id = r.ReadUInt32();
            if (r.ok() && serverWanted_ && OnServerDisconnected) OnServerDisconnected(static_cast<int>(id));
            return;
        }
        case Op::RoomClosed:
            if (joinedRoom_) {
                joinedRoom_ = 0;
                if (OnClientDisconnected) OnClientDisconnected();
            }
            return;
        case Op::FromHost: {
            // A message may end the room (a scene change, a stop): what follows it is dropped.
            const bool whole = Unbatch(data + 1, size - 1, [&](const uint8_t* m, size_t n) {
                if (!joinedRoom_ || !OnClientDataReceived) return false;
                OnClientDataReceived(m, n, channel);
                return true;
            });
            if (!whole) Debug::LogWarning("Relay: dropped the rest of a broken frame from the host");
            return;
        }
        case Op::FromClient: {
            const uint32_t id = r.ReadUInt32();
            if (r.failed()) return;
            // The 5 skips the op byte and the four-byte id; the failed check above ensures they
            // are there, so the subtraction cannot wrap.
            const bool whole = Unbatch(data + 5, size - 5, [&](const uint8_t* m, size_t n) {
                if (!serverWanted_ || !OnServerDataReceived) return false;
                OnServerDataReceived(static_cast<int>(id), m, n, channel);
                return true;
            });
            if (!whole)
                Debug::LogWarning("Relay: dropped the rest of a broken frame from client " + std::to_string(id));
            return;
        }
        default:
            return;
    }
}

}  // namespace engine::relay
