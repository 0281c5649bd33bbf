#include "engine/services/Ping.hpp"

#include <enet/enet.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/net/Enet.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/net/Transport.hpp"
#include "engine/relay/RelayProtocol.hpp"

namespace engine {

namespace {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::vector<std::weak_ptr<Ping>>& Running() {
    static std::vector<std::weak_ptr<Ping>> pings;
    return pings;
}

double RealSeconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// When the datagram just read from `socket` reached the machine, by the system's clock; -1 when
// the system does not say. The first call turns the stamping on for the datagrams that follow.
double ArrivalSeconds(ENetSocket socket) {
    timespec t{};
    if (ioctl(socket, SIOCGSTAMPNS, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ping whose host is being serviced: ENet's hook for raw datagrams carries no pointer of ours.
Ping* g_servicing = nullptr;

uint32_t NewToken() {
    static std::mt19937 gen{std::random_device{}()};
    return static_cast<uint32_t>(gen());
}

}  // namespace

Ping::Ping(std::string ip, uint16_t port, double timeoutSeconds)
    : ip_(std::move(ip)), port_(port), timeout_(timeoutSeconds), startedAt_(WallSeconds()), token_(NewToken()) {}

Ping::~Ping() { End(time_, error_); }

std::shared_ptr<Ping> Ping::Start(const std::string& ip, uint16_t port, double timeoutSeconds) {
    std::shared_ptr<Ping> ping(new Ping(ip, port, timeoutSeconds));
    if (!Engine::Exists()) {
        ping->End(-1, "no engine drives pings");
        return ping;
    }
    Engine& e = Engine::Current();
    if (!e.HasHook("engine.ping")) e.AddHook("engine.ping", FramePhase::Input, &Ping::PollAll);
    ping->Open();
    if (!ping->done_) Running().push_back(ping);
    return ping;
}

void Ping::Open() {
    ENetAddress a{};
    if (port_ == 0 || enet_address_set_host_ip(&a, ip_.c_str()) != 0) return End(-1, "not an address: " + ip_);
    if (!net::EnsureEnet()) return End(-1, "the network library did not start");
    a.port = port_;
    host_ = enet_host_create(nullptr, 1, relay::kChannels, 0, 0);
    if (!host_) return End(-1, "cannot open a socket");
    ++net::Transport::openLinks;  // the relay answers on the wall clock, so a script waits on it too
    ArrivalSeconds(host_->socket);
    host_->intercept = &Ping::Intercept;
    peer_ = enet_host_connect(host_, &a, relay::kChannels, 0);
    if (!peer_) return End(-1, "cannot connect to " + ip_);
    enet_host_flush(host_);
}

void Ping::PollAll() {
    auto& pings = Running();
    const double now = WallSeconds();
    // Poll a copy: a finished ping leaves the list.
    auto live = pings;
    for (auto& w : live)
        if (auto p = w.lock()) p->Poll(now);
    pings.erase(std::remove_if(pings.begin(), pings.end(),
                               [](const std::weak_ptr<Ping>& w) {
                                   auto p = w.lock();
                                   return !p || p->done_;
                               }),
                pings.end());
}

int Ping::Intercept(ENetHost* host, ENetEvent*) {
    if (g_servicing) g_servicing->SawDatagram(host->receivedData, host->receivedDataLength);
    return 0;  // ENet goes on with it as usual
}

void Ping::SawDatagram(const uint8_t* data, size_t size) {
    if (sentAt_ < 0 || pongArrival_ >= 0) return;
    const uint8_t pong[5] = {static_cast<uint8_t>(relay::Op::Pong), static_cast<uint8_t>(token_),
                             static_cast<uint8_t>(token_ >> 8), static_cast<uint8_t>(token_ >> 16),
                             static_cast<uint8_t>(token_ >> 24)};
    if (std::search(data, data + size, pong, pong + 5) != data + size) pongArrival_ = ArrivalSeconds(host_->socket);
}

void Ping::Poll(double now) {
    g_servicing = this;
    ENetEvent e;
    while (!done_ && enet_host_service(host_, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            net::NetWriter w;
            w.WriteByte(static_cast<uint8_t>(relay::Op::Ping));
            w.WriteUInt32(token_);
            net::EnetSend(peer_, w.bytes().data(), w.size(), 0);
            enet_host_flush(host_);
            sentAt_ = WallSeconds();
            sentReal_ = RealSeconds();
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            net::NetReader r(e.packet->data, e.packet->dataLength);
            const bool pong = r.ReadByte() == static_cast<uint8_t>(relay::Op::Pong) && r.ReadUInt32() == token_ &&
                              r.ok() && sentAt_ >= 0;
            enet_packet_destroy(e.packet);
            if (pong) End(static_cast<int>(std::lround(RoundTrip() * 1000)), "");
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            peer_ = nullptr;
            End(-1, "the relay closed the link");
        }
    }
    g_servicing = nullptr;
    if (!done_ && now - startedAt_ > timeout_) End(-1, "no answer in time");
}

// The frame sees the Pong up to a frame after it came (the program sleeps between frames), so the
// time is taken from the system's stamp on the datagram that carried it, when that makes sense.
double Ping::RoundTrip() const {
    const double seen = WallSeconds() - sentAt_;
    const double arrived = pongArrival_ - sentReal_;
    return arrived >= 0 && arrived <= seen ? arrived : seen;
}

void Ping::End(int ms, std::string error) {
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    peer_ = nullptr;
    if (host_) {
        enet_host_destroy(host_);
        --net::Transport::openLinks;
    }
    host_ = nullptr;
    done_ = true;
    time_ = ms;
    error_ = std::move(error);
}

}  // namespace engine
