#include "engine/relay/RelayServer.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/net/Enet.hpp"
#include "engine/net/NetCodec.hpp"

namespace engine::relay {

using net::NetReader;
using net::NetWriter;

namespace {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A packet that has reached its peer (or was dropped) no longer waits for it.
void Delivered(ENetPacket* p) { *static_cast<size_t*>(p->userData) -= p->dataLength; }

// Keys are compared without an early exit, so the time taken says nothing about the key.
bool SameKey(const std::string& a, const std::string& b) {
    unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= x ^ y;
    }
    return diff == 0;
}

bool ReadField(NetReader& r, size_t limit, std::string& out) {
    auto s = r.ReadOptionalString();
    if (r.failed()) return false;
    out = s.value_or("");
    if (out.size() > limit) {
        r.Fail("a field is too long");
        return false;
    }
    return true;
}

}  // namespace

struct RelayServer::Session {
    uint32_t id = 0;
    ENetPeer* peer = nullptr;
    bool welcomed = false;
    double since = 0;
    double tokens = 0;
    double tokensAt = 0;
    uint32_t hosting = 0;   // room id hosted
    uint32_t joined = 0;    // room id joined as a client
    bool slow = false;      // more waits for it than it takes: dropped at the end of the turn
    std::map<uint32_t, int> wrongTries;
};

struct RelayServer::Room {
    uint32_t id = 0;
    std::string name, data, password;
    int maxPlayers = 2;
    uint32_t host = 0;
    std::set<uint32_t> clients;
};

RelayServer::RelayServer() : now_(WallSeconds) {}

size_t RelayServer::wrongTryRecords() const {
    size_t n = 0;
    for (const auto& [id, s] : sessions_) n += s->wrongTries.size();
    return n;
}
RelayServer::~RelayServer() { Stop(); }

bool RelayServer::Start(const RelayConfig& config) {
    net::EnsureEnet();
    config_ = config;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config.bindAddress.c_str()) != 0 &&
        enet_address_set_host(&address, config.bindAddress.c_str()) != 0) {
        error_ = "cannot read the address " + config.bindAddress;
        return false;
    }
    address.port = config.port;
    host_ = enet_host_create(&address, config.maxPeers, kChannels, 0, 0);
    if (!host_) {
        error_ = "cannot bind " + config.bindAddress + ":" + std::to_string(config.port);
        return false;
    }
    // Room for a short stall with thousands of peers sending: a full buffer drops datagrams, and
    // every drop costs a retransmission a round trip or more later. The system caps the size.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    port_ = host_->address.port;
    queued_.assign(host_->peerCount, 0);
    return true;
}

void RelayServer::Stop() {
    if (!host_) return;
    for (auto& [id, s] : sessions_)
        if (s->peer) enet_peer_disconnect_now(s->peer, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    sessions_.clear();
    rooms_.clear();
    awaitingHello_.clear();
}

void RelayServer::Service(uint32_t timeoutMs) {
    if (!host_) return;
    ENetEvent e;
    int got = enet_host_service(host_, &e, timeoutMs);
    while (got > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: OnConnect(e.peer); break;
            case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(e.peer); break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(e.peer, e.packet->data, e.packet->dataLength, e.channelID);
                enet_packet_destroy(e.packet);
                break;
            default: break;
        }
        got = enet_host_check_events(host_, &e);
    }
    // Sessions wait in the order they came, so only the oldest few are looked at per call.
    const double now = now_();
    while (!awaitingHello_.empty() && now - awaitingHello_.front().first > config_.helloSeconds) {
        auto it = sessions_.find(awaitingHello_.front().second);
        awaitingHello_.pop_front();
        if (it != sessions_.end() && !it->second->welcomed) Close(*it->second, Refusal::NoHello, "no hello in time");
    }
    DropSlowPeers();
    enet_host_flush(host_);
}

void RelayServer::OnConnect(ENetPeer* peer) {
    auto s = std::make_unique<Session>();
    s->id = nextSession_++;
    s->peer = peer;
    s->since = s->tokensAt = now_();
    s->tokens = config_.messageBurst;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(s->id));
    // Quiet peers are dropped by ENet's own timeout; a dead host must not hold its room for long.
    enet_peer_timeout(peer, 0, 3000, 8000);
    awaitingHello_.emplace_back(s->since, s->id);
    sessions_[s->id] = std::move(s);
}

void RelayServer::OnDisconnect(ENetPeer* peer) {
    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    it->second->peer = nullptr;
    LeaveRoom(*it->second);
    sessions_.erase(it);
}

void RelayServer::Close(Session& s, Refusal why, const char* text) {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Refused));
    w.WriteByte(static_cast<uint8_t>(why));
    w.WriteString(std::string_view(text));
    Send(s, w);
    LeaveRoom(s);
    if (s.peer) {
        s.peer->data = nullptr;
        enet_peer_disconnect_later(s.peer, 0);
    }
    const uint32_t id = s.id;
    sessions_.erase(id);
}

void RelayServer::Send(Session& to, const NetWriter& w, uint8_t channel) {
    if (!to.peer || to.slow) return;
    size_t& queued = queued_[static_cast<size_t>(to.peer - host_->peers)];
    if (queued + w.size() > config_.maxQueuedBytes) {
        to.slow = true;
        slow_.push_back(to.id);
        return;
    }
    ENetPacket* p = enet_packet_create(w.bytes().data(), w.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!p) return;
    queued += p->dataLength;
    p->userData = &queued;
    p->freeCallback = Delivered;
    if (enet_peer_send(to.peer, channel == 0 ? 0 : 1, p) < 0) enet_packet_destroy(p);
}

void RelayServer::DropSlowPeers() {
    // Leaving a room tells the others, which may find one of them slow too.
    while (!slow_.empty()) {
        const std::vector<uint32_t> ids = std::move(slow_);
        slow_.clear();
        for (uint32_t id : ids) {
            auto it = sessions_.find(id);
            if (it == sessions_.end()) continue;
            LeaveRoom(*it->second);
            if (ENetPeer* peer = it->second->peer) {
                peer->data = nullptr;
                enet_peer_disconnect_now(peer, 0);  // frees what waited for it at once
            }
            sessions_.erase(it);
        }
    }
}

size_t RelayServer::queuedBytes() const {
    size_t n = 0;
    for (size_t q : queued_) n += q;
    return n;
}

bool RelayServer::TakeToken(Session& s) {
    const double now = now_();
    // A host sends each of its clients their own frames: its allowance grows with its room.
    double share = 1;
    if (s.hosting)
        if (auto room = rooms_.find(s.hosting); room != rooms_.end())
            share = std::max<double>(1, static_cast<double>(room->second->clients.size()));
    const double burst = config_.messageBurst * share;
    s.tokens = std::min(burst, s.tokens + (now - s.tokensAt) * config_.messagesPerSecond * share);
    s.tokensAt = now;
    if (s.tokens < 1) return false;
    s.tokens -= 1;
    return true;
}

void RelayServer::OnReceive(ENetPeer* peer, const uint8_t* data, size_t size, uint8_t channel) {
    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    Session& s = *it->second;
    if (size == 0 || size > kMaxPacket) return Close(s, Refusal::Malformed, "a packet of the wrong size");
    if (!TakeToken(s)) return Close(s, Refusal::RateLimit, "too many messages");
    Handle(s, data, size, channel);
}

void RelayServer::Handle(Session& s, const uint8_t* data, size_t size, uint8_t channel) {
    NetReader r(data, size);
    const auto op = static_cast<Op>(r.ReadByte());
    if (op == Op::Ping) {
        const uint32_t token = r.ReadUInt32();
        if (r.failed() || !r.atEnd()) return Close(s, Refusal::Malformed, "a bad ping");
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(Op::Pong));
        w.WriteUInt32(token);
        return Send(s, w);
    }
    if (!s.welcomed) {
        if (op != Op::Hello) return Close(s, Refusal::NoHello, "hello first");
        const uint8_t version = r.ReadByte();
        std::string key;
        if (!ReadField(r, kMaxKey, key) || !r.atEnd() || version != kProtocolVersion)
            return Close(s, Refusal::Malformed, "a bad hello");
        if (!SameKey(key, config_.authKey)) return Close(s, Refusal::BadKey, "wrong key");
        s.welcomed = true;
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(Op::Welcome));
        w.WriteUInt32(s.id);
        return Send(s, w);
    }
    switch (op) {
        case Op::ListRooms:
            if (!r.atEnd()) return Close(s, Refusal::Malformed, "a bad list request");
            return SendRoomList(s);
        case Op::Create: {
            std::string name, roomData, password;
            const bool fields = ReadField(r, kMaxRoomName, name) && ReadField(r, kMaxRoomData, roomData);
            const uint8_t roomSize = r.ReadByte();
            if (!fields || !ReadField(r, kMaxPassword, password) || !r.atEnd())
                return Close(s, Refusal::Malformed, "a bad room");
            NetWriter w;
            if (s.hosting || s.joined || roomSize < 2 || roomSize > config_.maxRoomSize || rooms_.size() >= config_.maxRooms) {
                w.WriteByte(static_cast<uint8_t>(Op::JoinRefused));
                w.WriteByte(static_cast<uint8_t>(s.hosting || s.joined ? JoinRefusal::AlreadyInRoom : JoinRefusal::BadRequest));
                return Send(s, w);
            }
            auto room = std::make_unique<Room>();
            room->id = nextRoom_++;
            room->name = std::move(name);
            room->data = std::move(roomData);
            room->password = std::move(password);
            room->maxPlayers = roomSize;
            room->host = s.id;
            s.hosting = room->id;
            w.WriteByte(static_cast<uint8_t>(Op::Created));
            w.WriteUInt32(room->id);
            rooms_[room->id] = std::move(room);
            return Send(s, w);
        }
        case Op::Join: {
            const uint32_t roomId = r.ReadUInt32();
            std::string password;
            if (!ReadField(r, kMaxPassword, password) || !r.atEnd()) return Close(s, Refusal::Malformed, "a bad join");
            auto refuse = [&](JoinRefusal why) {
                NetWriter w;
                w.WriteByte(static_cast<uint8_t>(Op::JoinRefused));
                w.WriteByte(static_cast<uint8_t>(why));
                Send(s, w);
            };
            auto it = rooms_.find(roomId);
            if (s.hosting || s.joined) return refuse(JoinRefusal::AlreadyInRoom);
            if (it == rooms_.end()) return refuse(JoinRefusal::UnknownRoom);
            Room& room = *it->second;
            auto tried = s.wrongTries.find(roomId);
            if (tried != s.wrongTries.end() && tried->second >= config_.maxWrongPasswords)
                return refuse(JoinRefusal::TooManyTries);
            if (!SameKey(password, room.password)) {
                if (tried == s.wrongTries.end()) {
                    // Room ids are never used again: the tries at rooms that closed can go, so a
                    // session that outlives many rooms keeps no more records than rooms can exist.
                    if (s.wrongTries.size() >= config_.maxRooms)
                        std::erase_if(s.wrongTries, [this](const auto& t) { return !rooms_.count(t.first); });
                    tried = s.wrongTries.emplace(roomId, 0).first;
                }
                ++tried->second;
                return refuse(JoinRefusal::WrongPassword);
            }
            if (static_cast<int>(room.clients.size()) + 1 >= room.maxPlayers) return refuse(JoinRefusal::RoomFull);
            room.clients.insert(s.id);
            s.joined = roomId;
            NetWriter w;
            w.WriteByte(static_cast<uint8_t>(Op::Joined));
            w.WriteUInt32(roomId);
            w.WriteUInt32(s.id);
            Send(s, w);
            NetWriter h;
            h.WriteByte(static_cast<uint8_t>(Op::ClientJoined));
            h.WriteUInt32(s.id);
            auto host = sessions_.find(room.host);
            if (host != sessions_.end()) Send(*host->second, h);
            return;
        }
        case Op::Leave:
            if (!r.atEnd()) return Close(s, Refusal::Malformed, "a bad leave");
            return LeaveRoom(s);
        case Op::ToHost: {
            auto it = rooms_.find(s.joined);
            if (!s.joined || it == rooms_.end()) return;  // not in a room: dropped
            auto host = sessions_.find(it->second->host);
            if (host == sessions_.end()) return;
            NetWriter w;
            w.WriteByte(static_cast<uint8_t>(Op::FromClient));
            w.WriteUInt32(s.id);
            w.WriteBytes(data + 1, size - 1);
            ++forwarded_;
            return Send(*host->second, w, channel ? 1 : 0);
        }
        case Op::ToClient: {
            const uint32_t client = r.ReadUInt32();
            if (r.failed()) return Close(s, Refusal::Malformed, "a bad frame");
            auto it = rooms_.find(s.hosting);
            if (!s.hosting || it == rooms_.end() || !it->second->clients.count(client)) return;
            auto to = sessions_.find(client);
            if (to == sessions_.end()) return;
            NetWriter w;
            w.WriteByte(static_cast<uint8_t>(Op::FromHost));
            w.WriteBytes(data + 5, size - 5);
            ++forwarded_;
            return Send(*to->second, w, channel ? 1 : 0);
        }
        case Op::Kick: {
            const uint32_t client = r.ReadUInt32();
            if (r.failed() || !r.atEnd()) return Close(s, Refusal::Malformed, "a bad kick");
            auto it = rooms_.find(s.hosting);
            if (!s.hosting || it == rooms_.end() || !it->second->clients.count(client)) return;
            auto to = sessions_.find(client);
            if (to != sessions_.end()) {
                LeaveRoom(*to->second);
                NetWriter w;
                w.WriteByte(static_cast<uint8_t>(Op::RoomClosed));
                Send(*to->second, w);
            }
            return;
        }
        default:
            return Close(s, Refusal::Malformed, "an unknown message");
    }
}

void RelayServer::LeaveRoom(Session& s) {
    if (s.joined) {
        auto it = rooms_.find(s.joined);
        if (it != rooms_.end() && it->second->clients.erase(s.id)) {
            auto host = sessions_.find(it->second->host);
            NetWriter w;
            w.WriteByte(static_cast<uint8_t>(Op::ClientLeft));
            w.WriteUInt32(s.id);
            if (host != sessions_.end()) Send(*host->second, w);
        }
        s.joined = 0;
    }
    if (s.hosting) {
        auto it = rooms_.find(s.hosting);
        if (it != rooms_.end()) {
            NetWriter w;
            w.WriteByte(static_cast<uint8_t>(Op::RoomClosed));
            for (uint32_t c : it->second->clients) {
                auto cs = sessions_.find(c);
                if (cs == sessions_.end()) continue;
                cs->second->joined = 0;
                Send(*cs->second, w);
            }
            rooms_.erase(it);
        }
        s.hosting = 0;
    }
}

void RelayServer::SendRoomList(Session& s) {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::RoomList));
    const size_t n = std::min<size_t>(rooms_.size(), 200);  // one packet's worth, oldest first
    w.WriteUInt16(static_cast<uint16_t>(n));
    size_t i = 0;
    for (auto& [id, room] : rooms_) {
        if (i++ == n) break;
        w.WriteUInt32(id);
        w.WriteString(std::string_view(room->name));
        w.WriteString(std::string_view(room->data));
        w.WriteByte(static_cast<uint8_t>(room->maxPlayers));
        w.WriteByte(static_cast<uint8_t>(room->clients.size() + 1));
        w.WriteBool(!room->password.empty());
    }
    Send(s, w);
}

}  // namespace engine::relay
