#pragma once
// The round trip to a relay server, as the server rows show it. A ping opens a short ENet link to
// the relay, sends the relay's Ping (which needs no hello) and waits for its Pong; an engine hook
// moves every running ping on once a frame, without waiting. It ends with the time in
// milliseconds, or fails when the link cannot open or no Pong comes within its timeout.
//
//   auto ping = Ping::Start(Dns::GetHostAddresses(name).front(), port);
//   co_await WaitUntil{[ping] { return ping->isDone(); }};
//   text = std::to_string(ping->time()) + "ms";
//
// Dropping the last handle closes the link. The time counts from the Ping's send to the Pong's
// arrival as the system stamped it, not to the later frame that reads it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace engine {

class Ping {
public:
    static constexpr double kDefaultTimeoutSeconds = 2;

    /// Starts a ping of the relay at `ip` (a dotted IPv4 address: resolve a name with Dns first)
    /// and `port`. A bad address, or no engine to drive it, fails at once.
    static std::shared_ptr<Ping> Start(const std::string& ip, uint16_t port,
                                       double timeoutSeconds = kDefaultTimeoutSeconds);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    const std::string& ip() const { return ip_; }
    bool isDone() const { return done_; }
    /// The round trip in milliseconds once done; -1 while running and after a failure.
    int time() const { return time_; }
    bool failed() const { return done_ && time_ < 0; }
    /// Why it failed, empty otherwise.
    const std::string& error() const { return error_; }

private:
    Ping(std::string ip, uint16_t port, double timeoutSeconds);
    static void PollAll();
    void Open();
    void Poll(double now);
    double RoundTrip() const;
    static int Intercept(ENetHost* host, ENetEvent* event);
    void SawDatagram(const uint8_t* data, size_t size);
    void End(int ms, std::string error);

    std::string ip_;
    uint16_t port_;
    double timeout_;
    double startedAt_ = 0;
    double sentAt_ = -1;       ///< steady clock
    double sentReal_ = 0;      ///< the system's clock, which stamps arriving datagrams
    double pongArrival_ = -1;  ///< the system's stamp on the datagram that carried the Pong
    uint32_t token_ = 0;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool done_ = false;
    int time_ = -1;
    std::string error_;
};

}  // namespace engine
