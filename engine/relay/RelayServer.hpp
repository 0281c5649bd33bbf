#pragma once
// The relay server's logic: sessions, rooms and forwarding on one ENet host. It trusts no byte a
// peer sends: every field is checked for size and encoding, a peer must say hello with the right
// key within a few seconds, sends at a capped rate, hosts one room at a time, gives up a room
// after a few wrong passwords, and must take what is sent to it before too much piles up. Frames
// go only between a room's host and its clients.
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
    uint16_t port = 0;                   ///< 0 picks a free one (see RelayServer::port)
    std::string authKey = kDefaultAuthKey;
    size_t maxPeers = 2048;
    size_t maxRooms = 1024;
    int maxRoomSize = 16;                ///< players, the host included
    double helloSeconds = 5;             ///< a peer that has not said hello by then is closed
    int maxWrongPasswords = 5;           ///< per session and room; then that room refuses it
    double messagesPerSecond = 400;      ///< sustained rate per peer (a host: per client in its room)
    double messageBurst = 800;           ///< bucket size (a host: per client); a peer that empties it is closed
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
    /// Handles what arrived, waiting up to `timeoutMs` for the first event; closes late hellos.
    void Service(uint32_t timeoutMs);
    void Stop();

    /// Seconds of the relay's clock (the wall clock unless a test sets another).
    void SetClock(std::function<double()> now) { now_ = std::move(now); }

    size_t sessionCount() const { return sessions_.size(); }
    size_t roomCount() const { return rooms_.size(); }
    /// Bytes waiting to reach the peers.
    size_t queuedBytes() const;
    /// Rooms that some session has guessed a wrong password for, counted per session.
    size_t wrongTryRecords() const;
    /// Messages forwarded between hosts and clients since the start.
    uint64_t forwarded() const { return forwarded_; }

private:
    struct Session;
    struct Room;
    void OnConnect(ENetPeer* peer);
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, const uint8_t* data, size_t size, uint8_t channel);
    void Handle(Session& s, const uint8_t* data, size_t size, uint8_t channel);
    void Close(Session& s, Refusal why, const char* text);
    void LeaveRoom(Session& s);
    void SendRoomList(Session& s);
    bool TakeToken(Session& s);
    void Send(Session& to, const net::NetWriter& w, uint8_t channel = 0);
    void DropSlowPeers();

    RelayConfig config_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::string error_;
    std::function<double()> now_;
    std::map<uint32_t, std::unique_ptr<Session>> sessions_;
    std::map<uint32_t, std::unique_ptr<Room>> rooms_;
    std::vector<size_t> queued_;  ///< bytes waiting per ENet peer slot
    std::vector<uint32_t> slow_;  ///< sessions to drop at the end of the turn
    std::deque<std::pair<double, uint32_t>> awaitingHello_;  ///< (connected at, session), oldest first
    uint32_t nextSession_ = 1;
    uint32_t nextRoom_ = 1;
    uint64_t forwarded_ = 0;
};

}  // namespace engine::relay
