#pragma once
// The relay server's logic: sessions, rooms and forwarding on one ENet host. It trusts no byte a
// peer sends: every field is checked for size and encoding, an address holds a few links only, a
// link must say hello with the right key within a few seconds of its first datagram, a peer sends
// at a capped rate of messages and of bytes, hosts one room at a time, and must take what is sent
// to it before too much piles up; wrong passwords from one address make that address wait longer
// and longer at that room. Frames go only between a room's host and its clients.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayProtocol.hpp"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine::relay {

struct RelayConfig {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 0;  ///< 0 picks a free one (see RelayServer::port)
    std::string authKey = kDefaultAuthKey;
    size_t maxPeers = 4095;          ///< links at once; ENet allows no more
    size_t maxPeersPerAddress = 64;  ///< links from one IP address, half-open ones included
    size_t maxRooms = 1024;
    int maxRoomSize = 16;          ///< players, the host included
    double helloSeconds = 5;       ///< a link that has not said hello by then (from its first datagram) is closed
    int maxWrongPasswords = 5;     ///< per address and room; then each try waits (below)
    double wrongPasswordWait = 1;  ///< the first wait; it doubles with each wrong try after it
    double maxWrongPasswordWait = 300;
    double wrongPasswordMemory = 900;    ///< seconds after its last wrong try that an address is forgiven
    double messagesPerSecond = 400;      ///< sustained rate per peer (a host: per client in its room)
    double messageBurst = 800;           ///< bucket size (a host: per client); a peer that empties it is closed
    double bytesPerSecond = 256 * 1024;  ///< the same for the bytes a peer sends, and its room lists
    double byteBurst = 1024 * 1024;
    /// Bytes that may wait to reach one peer (sent and not yet acknowledged, or not yet sent); a
    /// peer that lets more pile up (it reads too slowly, or never) is dropped.
    size_t maxQueuedBytes = 4u << 20;
};

class RelayServer {
public:
    RelayServer();
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// Binds and listens; false with error() set when it cannot.
    bool Start(const RelayConfig& config);
    /// The port bound (the chosen one when asked for 0).
    uint16_t port() const { return port_; }
    const std::string& error() const { return error_; }
    /// Handles what arrived, waiting up to `timeoutMs` for the first event; ends late hellos.
    void Service(uint32_t timeoutMs);
    void Stop();

    /// Seconds of the relay's clock (the wall clock unless a test sets another).
    void SetClock(std::function<double()> now) { now_ = std::move(now); }

    size_t sessionCount() const { return sessions_.size(); }
    /// Sessions whose link comes from this IPv4 address (text, as "127.0.0.2").
    size_t sessionsFrom(const std::string& address) const;
    /// ENet links in any state but closed: sessions and links still shaking hands.
    size_t linkCount() const;
    size_t roomCount() const { return rooms_.size(); }
    /// Bytes waiting to reach the peers.
    size_t queuedBytes() const;
    /// Addresses that have guessed a wrong password, counted once per room.
    size_t wrongTryRecords() const;
    /// Messages forwarded between hosts and clients since the start.
    uint64_t forwarded() const { return forwarded_; }

    /// A session without a link, from `address` (IPv4, network order): its messages are handed in
    /// by ReceiveFrom and its answers go to `answer` (channel 0 reliable, 1 not). The message
    /// handler driven directly, as the fuzzer does; needs no Start.
    using Answer = std::function<void(const std::vector<uint8_t>& bytes, uint8_t channel)>;
    uint32_t OpenDetachedSession(uint32_t address, Answer answer = {});
    bool hasSession(uint32_t id) const { return sessions_.count(id) > 0; }
    void ReceiveFrom(uint32_t session, const uint8_t* data, size_t size, uint8_t channel);

private:
    struct Session;
    struct Room;
    struct WrongTries;
    /// A rate with a burst: `rate` a second fill it up to `burst`; what is taken must be there.
    struct Bucket {
        double tokens = 0, at = 0;
        bool Take(double n, double rate, double burst, double now);
    };
    struct Packet {
        const uint8_t* data;
        size_t size;
        uint8_t channel;
        net::NetReader Body() const { return net::NetReader(data + 1, size - 1); }
    };
    using Handler = void (RelayServer::*)(Session&, const Packet&);

    void OnConnect(ENetPeer* peer);
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(Session& s, const Packet& p);
    Session& AddSession(ENetPeer* peer, uint32_t address, double since);
    void EndLateLinks();
    void EndHalfOpenLinks(double now);

    // One handler per message, each with the limits that guard it.
    void OnPing(Session& s, const Packet& p);
    void OnHello(Session& s, const Packet& p);
    void OnListRooms(Session& s, const Packet& p);
    void OnCreate(Session& s, const Packet& p);
    void OnJoin(Session& s, const Packet& p);
    void OnLeave(Session& s, const Packet& p);
    void OnToHost(Session& s, const Packet& p);
    void OnToClient(Session& s, const Packet& p);
    void OnKick(Session& s, const Packet& p);

    bool CheckPassword(Session& s, Room& room, const std::string& password);
    void LogRefusal(const std::string& line);
    void Close(Session& s, Refusal why, const char* text);
    void LeaveRoom(Session& s);
    /// The session of `client` in the room `host` hosts, or null.
    Session* ClientOf(const Session& host, uint32_t client);
    void RefuseJoin(Session& s, JoinRefusal why);
    const std::vector<std::vector<uint8_t>>& RoomListPackets();
    double Share(const Session& s) const;
    void Send(Session& to, const net::NetWriter& w, uint8_t channel = 0);
    void Send(Session& to, const std::vector<uint8_t>& bytes, uint8_t channel);
    void DropSlowPeers();

    RelayConfig config_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::string error_;
    std::function<double()> now_;
    std::map<uint32_t, std::unique_ptr<Session>> sessions_;
    std::map<uint32_t, std::unique_ptr<Room>> rooms_;
    std::vector<size_t> queued_;                             ///< bytes waiting per ENet peer slot
    std::vector<uint32_t> slow_;                             ///< sessions to drop at the end of the turn
    std::deque<std::pair<double, uint32_t>> awaitingHello_;  ///< (first datagram at, session), oldest first
    /// Per ENet peer slot: when a link still shaking hands was first seen, and its connect id.
    std::vector<std::pair<double, uint32_t>> halfOpen_;
    double halfOpenScan_ = -1;
    Bucket logBudget_;
    uint64_t logLeftOut_ = 0;
    std::vector<std::vector<uint8_t>> roomList_;  ///< the room list's packets, built when asked after a change
    bool roomListStale_ = true;
    uint32_t nextSession_ = 1;
    uint32_t nextRoom_ = 1;
    uint64_t forwarded_ = 0;
};

}  // namespace engine::relay
