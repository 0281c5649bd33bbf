#include "engine/relay/RelayServer.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "engine/core/Debug.hpp"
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

std::string AddressText(uint32_t address) {
    ENetAddress a{};
    a.host = address;
    char text[32] = "?";
    enet_address_get_host_ip(&a, text, sizeof text);
    return text;
}

bool ShakingHands(const ENetPeer& p) {
    return p.state >= ENET_PEER_STATE_CONNECTING && p.state < ENET_PEER_STATE_CONNECTED;
}

// Every forwarded frame gains the relay's header (a client id): the host takes that much more.
constexpr size_t kMaxRelayedPacket = kMaxPacket + 8;
// Incoming bytes ENet may hold for one link before the relay reads them: a few bursts of a peer,
// where ENet's own default would let each link make the relay hold 32 MB.
constexpr size_t kMaxWaitingPerLink = 4u << 20;
// Refusal lines the log takes a second (and at once), whatever strangers send.
constexpr double kLogLinesPerSecond = 20, kLogBurst = 100;

}  // namespace

bool RelayServer::Bucket::Take(double n, double rate, double burst, double now) {
    tokens = std::min(burst, tokens + std::max(0.0, now - at) * rate);
    at = now;
    if (tokens < n) return false;
    tokens -= n;
    return true;
}

struct RelayServer::Session {
    uint32_t id = 0;
    ENetPeer* peer = nullptr;
    uint32_t address = 0;  // IPv4, network order
    bool welcomed = false;
    Bucket messages, bytes;
    uint32_t hosting = 0;  // room id hosted
    uint32_t joined = 0;   // room id joined as a client
    bool slow = false;     // more waits for it than it takes: dropped at the end of the turn
    Answer answer;         // where a detached session's answers go
};

struct RelayServer::WrongTries {
    int wrong = 0;
    double last = 0;       // the last wrong try
    double notBefore = 0;  // no try is taken before this
    bool told = false;     // the log has said this wait
};

struct RelayServer::Room {
    uint32_t id = 0;
    std::string name, data, password;
    int maxPlayers = 2;
    uint32_t host = 0;
    std::set<uint32_t> clients;
    std::map<uint32_t, WrongTries> tries;  // by address
    bool full() const { return static_cast<int>(clients.size()) + 1 >= maxPlayers; }
};

RelayServer::RelayServer() : now_(WallSeconds) {}
RelayServer::~RelayServer() { Stop(); }

size_t RelayServer::wrongTryRecords() const {
    size_t n = 0;
    for (const auto& [id, room] : rooms_) n += room->tries.size();
    return n;
}

size_t RelayServer::sessionsFrom(const std::string& address) const {
    ENetAddress a{};
    if (enet_address_set_host_ip(&a, address.c_str()) != 0) return 0;
    return static_cast<size_t>(
        std::count_if(sessions_.begin(), sessions_.end(), [&](const auto& s) { return s.second->address == a.host; }));
}

size_t RelayServer::linkCount() const {
    if (!host_) return 0;
    return static_cast<size_t>(std::count_if(host_->peers, host_->peers + host_->peerCount, [](const ENetPeer& p) {
        return p.state != ENET_PEER_STATE_DISCONNECTED;
    }));
}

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
    config_.maxPeers = std::clamp<size_t>(config.maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, config_.maxPeers, kChannels, 0, 0);
    if (!host_) {
        error_ = "cannot bind " + config.bindAddress + ":" + std::to_string(config.port);
        return false;
    }
    // ENet refuses a link from an address that holds this many already, half-open ones included,
    // so one address cannot take every slot by connecting (or by forging connects).
    host_->duplicatePeers = std::max<size_t>(1, config.maxPeersPerAddress);
    host_->maximumPacketSize = kMaxRelayedPacket;
    host_->maximumWaitingData = kMaxWaitingPerLink;
    // Room for a short stall with thousands of peers sending: a full buffer drops datagrams, and
    // every drop costs a retransmission a round trip or more later. The system caps the size.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    port_ = host_->address.port;
    queued_.assign(host_->peerCount, 0);
    halfOpen_.assign(host_->peerCount, {-1.0, 0});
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
    roomListStale_ = true;
}

void RelayServer::Service(uint32_t timeoutMs) {
    if (!host_) return;
    ENetEvent e;
    int got = enet_host_service(host_, &e, timeoutMs);
    while (got > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(e.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(e.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                auto it = sessions_.find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.peer->data)));
                if (it != sessions_.end()) OnReceive(*it->second, {e.packet->data, e.packet->dataLength, e.channelID});
                enet_packet_destroy(e.packet);
                break;
            }
            default:
                break;
        }
        got = enet_host_check_events(host_, &e);
    }
    EndLateLinks();
    DropSlowPeers();
    enet_host_flush(host_);
}

RelayServer::Session& RelayServer::AddSession(ENetPeer* peer, uint32_t address, double since) {
    auto s = std::make_unique<Session>();
    s->id = nextSession_++;
    s->peer = peer;
    s->address = address;
    const double now = now_();
    s->messages = {config_.messageBurst, now};
    s->bytes = {config_.byteBurst, now};
    // Nearly always the newest; one first seen while shaking hands may be a little older.
    auto at = awaitingHello_.end();
    while (at != awaitingHello_.begin() && std::prev(at)->first > since) --at;
    awaitingHello_.emplace(at, since, s->id);
    Session& added = *s;
    sessions_[s->id] = std::move(s);
    return added;
}

void RelayServer::OnConnect(ENetPeer* peer) {
    // The hello is due a few seconds from the link's first datagram, not from its handshake's end.
    const auto& [seen, connectId] = halfOpen_[static_cast<size_t>(peer - host_->peers)];
    const double since = seen >= 0 && connectId == peer->connectID ? seen : now_();
    Session& s = AddSession(peer, peer->address.host, since);
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(s.id));
    enet_peer_timeout(peer, 0, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
}

void RelayServer::OnDisconnect(ENetPeer* peer) {
    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    it->second->peer = nullptr;
    LeaveRoom(*it->second);
    sessions_.erase(it);
}

uint32_t RelayServer::OpenDetachedSession(uint32_t address, Answer answer) {
    Session& s = AddSession(nullptr, address, now_());
    s.answer = std::move(answer);
    return s.id;
}

void RelayServer::ReceiveFrom(uint32_t session, const uint8_t* data, size_t size, uint8_t channel) {
    auto it = sessions_.find(session);
    if (it != sessions_.end()) OnReceive(*it->second, {data, size, channel});
    DropSlowPeers();
}

void RelayServer::EndLateLinks() {
    // Sessions wait in the order they came, so only the oldest few are looked at per call.
    const double now = now_();
    while (!awaitingHello_.empty() && now - awaitingHello_.front().first > config_.helloSeconds) {
        auto it = sessions_.find(awaitingHello_.front().second);
        awaitingHello_.pop_front();
        if (it != sessions_.end() && !it->second->welcomed) Close(*it->second, Refusal::NoHello, "no hello in time");
    }
    EndHalfOpenLinks(now);
}

// A forged connect never finishes its handshake, and ENet would keep its slot for up to 30 s of
// retries: a link still shaking hands after the hello's time is ended without a word.
void RelayServer::EndHalfOpenLinks(double now) {
    if (halfOpenScan_ >= 0 && now - halfOpenScan_ < 0.1) return;  // a tenth of a second is soon enough
    halfOpenScan_ = now;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        auto& [seen, connectId] = halfOpen_[i];
        if (!ShakingHands(peer)) {
            seen = -1;
        } else if (seen < 0 || connectId != peer.connectID) {
            seen = now;
            connectId = peer.connectID;
        } else if (now - seen > config_.helloSeconds) {
            enet_peer_reset(&peer);
            seen = -1;
        }
    }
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

void RelayServer::Send(Session& to, const NetWriter& w, uint8_t channel) { Send(to, w.bytes(), channel); }

void RelayServer::Send(Session& to, const std::vector<uint8_t>& bytes, uint8_t channel) {
    if (!to.peer) {
        if (to.answer) to.answer(bytes, channel);
        return;
    }
    if (to.slow) return;
    size_t& queued = queued_[static_cast<size_t>(to.peer - host_->peers)];
    if (queued + bytes.size() > config_.maxQueuedBytes) {
        to.slow = true;
        slow_.push_back(to.id);
        return;
    }
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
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

// A host sends each of its clients their own frames: its allowance grows with its room.
double RelayServer::Share(const Session& s) const {
    if (s.hosting)
        if (auto room = rooms_.find(s.hosting); room != rooms_.end())
            return std::max<double>(1, static_cast<double>(room->second->clients.size()));
    return 1;
}

void RelayServer::LogRefusal(const std::string& line) {
    if (!logBudget_.Take(1, kLogLinesPerSecond, kLogBurst, now_())) {
        ++logLeftOut_;
        return;
    }
    if (logLeftOut_ == 0) return Debug::Log(line);
    Debug::Log(line + " (" + std::to_string(logLeftOut_) + " more refusals not logged)");
    logLeftOut_ = 0;
}

// ---------------------------------------------------------------- messages

void RelayServer::OnReceive(Session& s, const Packet& p) {
    if (p.size == 0 || p.size > kMaxPacket) return Close(s, Refusal::Malformed, "a packet of the wrong size");
    const double share = Share(s), now = now_();
    if (!s.messages.Take(1, config_.messagesPerSecond * share, config_.messageBurst * share, now))
        return Close(s, Refusal::RateLimit, "too many messages");
    if (!s.bytes.Take(static_cast<double>(p.size), config_.bytesPerSecond * share, config_.byteBurst * share, now))
        return Close(s, Refusal::RateLimit, "too many bytes");

    struct Route {
        Op op;
        bool beforeHello, afterHello;
        Handler handle;
    };
    static constexpr Route kRoutes[] = {
        {Op::Ping, true, true, &RelayServer::OnPing},
        {Op::Hello, true, false, &RelayServer::OnHello},
        {Op::ListRooms, false, true, &RelayServer::OnListRooms},
        {Op::Create, false, true, &RelayServer::OnCreate},
        {Op::Join, false, true, &RelayServer::OnJoin},
        {Op::Leave, false, true, &RelayServer::OnLeave},
        {Op::ToHost, false, true, &RelayServer::OnToHost},
        {Op::ToClient, false, true, &RelayServer::OnToClient},
        {Op::Kick, false, true, &RelayServer::OnKick},
    };
    const Route* route = nullptr;
    for (const Route& r : kRoutes)
        if (static_cast<uint8_t>(r.op) == p.data[0]) route = &r;
    if (!s.welcomed && (!route || !route->beforeHello)) return Close(s, Refusal::NoHello, "hello first");
    if (!route || (s.welcomed && !route->afterHello)) return Close(s, Refusal::Malformed, "an unknown message");
    (this->*route->handle)(s, p);
}

void RelayServer::OnPing(Session& s, const Packet& p) {
    NetReader r = p.Body();
    const uint32_t token = r.ReadUInt32();
    if (r.failed() || !r.atEnd()) return Close(s, Refusal::Malformed, "a bad ping");
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Pong));
    w.WriteUInt32(token);
    Send(s, w);
}

void RelayServer::OnHello(Session& s, const Packet& p) {
    NetReader r = p.Body();
    const uint8_t version = r.ReadByte();
    std::string key;
    if (!ReadField(r, kMaxKey, key) || !r.atEnd() || version != kProtocolVersion)
        return Close(s, Refusal::Malformed, "a bad hello");
    if (!SameKey(key, config_.authKey)) return Close(s, Refusal::BadKey, "wrong key");
    s.welcomed = true;
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Welcome));
    w.WriteUInt32(s.id);
    Send(s, w);
}

// Every room goes out, those a player can join first, in as many packets as they need; a list
// costs its bytes from the asker's allowance, and one asked for faster than that is not sent.
void RelayServer::OnListRooms(Session& s, const Packet& p) {
    if (p.size != 1) return Close(s, Refusal::Malformed, "a bad list request");
    const auto& parts = RoomListPackets();
    double bytes = 0;
    for (const auto& part : parts) bytes += static_cast<double>(part.size());
    const double share = Share(s);
    if (!s.bytes.Take(std::min(bytes, config_.byteBurst * share), config_.bytesPerSecond * share,
                      config_.byteBurst * share, now_()))
        return;
    for (const auto& part : parts) Send(s, part, 0);
}

const std::vector<std::vector<uint8_t>>& RelayServer::RoomListPackets() {
    if (!roomListStale_) return roomList_;
    roomListStale_ = false;
    roomList_.clear();
    std::vector<const Room*> order;
    for (const auto& [id, room] : rooms_) order.push_back(room.get());
    std::stable_partition(order.begin(), order.end(), [](const Room* r) { return !r->full(); });
    NetWriter w, entry;
    uint16_t count = 0;
    auto finish = [&] {
        w.PatchUInt16(1, count);
        if (roomList_.empty()) w.WriteUInt32(static_cast<uint32_t>(order.size()));
        roomList_.push_back(w.bytes());
        w.Clear();
        w.WriteByte(static_cast<uint8_t>(Op::RoomListMore));
        w.WriteUInt16(0);
        count = 0;
    };
    w.WriteByte(static_cast<uint8_t>(Op::RoomList));
    w.WriteUInt16(0);
    for (const Room* room : order) {
        entry.Clear();
        entry.WriteUInt32(room->id);
        entry.WriteString(std::string_view(room->name));
        entry.WriteString(std::string_view(room->data));
        entry.WriteByte(static_cast<uint8_t>(room->maxPlayers));
        entry.WriteByte(static_cast<uint8_t>(room->clients.size() + 1));
        entry.WriteBool(!room->password.empty());
        const size_t trailer = roomList_.empty() ? 4 : 0;  // the first packet ends with the total
        if (w.size() + entry.size() + trailer > kMaxPacket) finish();
        w.WriteBytes(entry.bytes().data(), entry.size());
        ++count;
    }
    if (count > 0 || roomList_.empty()) finish();
    return roomList_;
}

void RelayServer::OnCreate(Session& s, const Packet& p) {
    NetReader r = p.Body();
    std::string name, roomData, password;
    const bool fields = ReadField(r, kMaxRoomName, name) && ReadField(r, kMaxRoomData, roomData);
    const uint8_t roomSize = r.ReadByte();
    if (!fields || !ReadField(r, kMaxPassword, password) || !r.atEnd())
        return Close(s, Refusal::Malformed, "a bad room");
    if (s.hosting || s.joined) return RefuseJoin(s, JoinRefusal::AlreadyInRoom);
    if (roomSize < 2 || roomSize > config_.maxRoomSize || rooms_.size() >= config_.maxRooms)
        return RefuseJoin(s, JoinRefusal::BadRequest);
    auto room = std::make_unique<Room>();
    room->id = nextRoom_++;
    room->name = std::move(name);
    room->data = std::move(roomData);
    room->password = std::move(password);
    room->maxPlayers = roomSize;
    room->host = s.id;
    s.hosting = room->id;
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Created));
    w.WriteUInt32(room->id);
    rooms_[room->id] = std::move(room);
    roomListStale_ = true;
    Send(s, w);
}

void RelayServer::OnJoin(Session& s, const Packet& p) {
    NetReader r = p.Body();
    const uint32_t roomId = r.ReadUInt32();
    std::string password;
    if (!ReadField(r, kMaxPassword, password) || !r.atEnd()) return Close(s, Refusal::Malformed, "a bad join");
    if (s.hosting || s.joined) return RefuseJoin(s, JoinRefusal::AlreadyInRoom);
    auto it = rooms_.find(roomId);
    if (it == rooms_.end()) return RefuseJoin(s, JoinRefusal::UnknownRoom);
    Room& room = *it->second;
    if (!CheckPassword(s, room, password)) return;
    if (room.full()) return RefuseJoin(s, JoinRefusal::RoomFull);
    room.clients.insert(s.id);
    s.joined = roomId;
    roomListStale_ = true;
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Joined));
    w.WriteUInt32(roomId);
    w.WriteUInt32(s.id);
    Send(s, w);
    NetWriter h;
    h.WriteByte(static_cast<uint8_t>(Op::ClientJoined));
    h.WriteUInt32(s.id);
    if (auto host = sessions_.find(room.host); host != sessions_.end()) Send(*host->second, h);
}

// Wrong tries count per address and room, whatever session they come in: after a few, each try
// waits twice as long as the last. Only the guessing address waits; a right password from any
// other joins at once, so no one can lock a room for its players.
bool RelayServer::CheckPassword(Session& s, Room& room, const std::string& password) {
    const double now = now_();
    auto it = room.tries.find(s.address);
    if (it != room.tries.end() && now - it->second.last > config_.wrongPasswordMemory) {
        room.tries.erase(it);
        it = room.tries.end();
    }
    const std::string who = "Relay: room " + std::to_string(room.id) + " refused " + AddressText(s.address);
    if (it != room.tries.end() && now < it->second.notBefore) {
        if (!std::exchange(it->second.told, true))
            LogRefusal(who + ": too many wrong passwords, next try in " +
                       std::to_string(static_cast<int>(std::ceil(it->second.notBefore - now))) + " s");
        RefuseJoin(s, JoinRefusal::TooManyTries);
        return false;
    }
    if (SameKey(password, room.password)) {
        if (it != room.tries.end()) room.tries.erase(it);
        return true;
    }
    if (it == room.tries.end()) {
        // Each record needs a link that came; a room remembers no more addresses than links can be.
        if (room.tries.size() >= config_.maxPeers) {
            auto oldest = std::min_element(room.tries.begin(), room.tries.end(),
                                           [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
            room.tries.erase(oldest);
        }
        it = room.tries.emplace(s.address, WrongTries{}).first;
    }
    WrongTries& t = it->second;
    t.last = now;
    std::string line = who + ": wrong password (" + std::to_string(++t.wrong) + " of " +
                       std::to_string(config_.maxWrongPasswords) + ")";
    if (t.wrong >= config_.maxWrongPasswords) {
        const double wait =
            std::min(config_.maxWrongPasswordWait,
                     config_.wrongPasswordWait * std::exp2(std::min(t.wrong - config_.maxWrongPasswords, 30)));
        t.notBefore = now + wait;
        t.told = false;
        line += ", next try in " + std::to_string(static_cast<int>(std::ceil(wait))) + " s";
    }
    LogRefusal(line);
    RefuseJoin(s, JoinRefusal::WrongPassword);
    return false;
}

void RelayServer::RefuseJoin(Session& s, JoinRefusal why) {
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::JoinRefused));
    w.WriteByte(static_cast<uint8_t>(why));
    Send(s, w);
}

void RelayServer::OnLeave(Session& s, const Packet& p) {
    if (p.size != 1) return Close(s, Refusal::Malformed, "a bad leave");
    LeaveRoom(s);
}

void RelayServer::OnToHost(Session& s, const Packet& p) {
    auto room = rooms_.find(s.joined);
    if (!s.joined || room == rooms_.end()) return;  // not in a room: dropped
    auto host = sessions_.find(room->second->host);
    if (host == sessions_.end()) return;
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::FromClient));
    w.WriteUInt32(s.id);
    w.WriteBytes(p.data + 1, p.size - 1);
    ++forwarded_;
    Send(*host->second, w, p.channel ? 1 : 0);
}

void RelayServer::OnToClient(Session& s, const Packet& p) {
    NetReader r = p.Body();
    const uint32_t client = r.ReadUInt32();
    if (r.failed()) return Close(s, Refusal::Malformed, "a bad frame");
    Session* to = ClientOf(s, client);
    if (!to) return;
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::FromHost));
    w.WriteBytes(p.data + 5, p.size - 5);
    ++forwarded_;
    Send(*to, w, p.channel ? 1 : 0);
}

void RelayServer::OnKick(Session& s, const Packet& p) {
    NetReader r = p.Body();
    const uint32_t client = r.ReadUInt32();
    if (r.failed() || !r.atEnd()) return Close(s, Refusal::Malformed, "a bad kick");
    Session* to = ClientOf(s, client);
    if (!to) return;
    LeaveRoom(*to);
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::RoomClosed));
    Send(*to, w);
}

RelayServer::Session* RelayServer::ClientOf(const Session& host, uint32_t client) {
    auto room = rooms_.find(host.hosting);
    if (!host.hosting || room == rooms_.end() || !room->second->clients.count(client)) return nullptr;
    auto to = sessions_.find(client);
    return to == sessions_.end() ? nullptr : to->second.get();
}

void RelayServer::LeaveRoom(Session& s) {
    if (s.joined) {
        auto it = rooms_.find(s.joined);
        if (it != rooms_.end() && it->second->clients.erase(s.id)) {
            roomListStale_ = true;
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
            roomListStale_ = true;
        }
        s.hosting = 0;
    }
}

}  // namespace engine::relay
