// The relay on loopback, each figure beside its goal:
//  - a round trip through the relay (client -> relay -> host -> relay -> client) beside a plain
//    ENet echo (client -> echo -> client); goal: the relay at most doubles it. A trip through a
//    room crosses the loopback twice as often as the echo, so its floor is near 2x; the relay's own
//    Ping (two crossings, like the echo) shows what the relay itself adds;
//  - 1,000 rooms of two peers, each peer sending 30 messages a second for 5 s: the relay's
//    processor time per forwarded message (goal: one core carries the 60,000 a second, so at most
//    16.7 us each) and the p99 of the time from a send to its arrival (goal: within one 60 Hz frame);
//  - a stranger on 127.0.0.2 sends 10,000 forged connects and opens 2,000 sessions that idle: the
//    time from a player's connect on 127.0.0.3 to the relay's welcome (goal: within 1 s).
// The relay runs on a thread of its own, as it runs in a process of its own.
#include <benchmark/benchmark.h>

#include <enet/enet.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Enet.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayServer.hpp"
#include "tests/relay/RelayTestSupport.hpp"

using namespace engine;
using namespace engine::relay;
using Clock = std::chrono::steady_clock;

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The relay on its thread. On request it notes its processor time and forwarded count, so the
// cost is measured where the work is done.
class RelayThread {
public:
    explicit RelayThread(RelayConfig config = {}) {
        if (!relay_.Start(config)) std::fprintf(stderr, "relay: %s\n", relay_.error().c_str());
        thread_ = std::thread([this] {
            while (!stop_) {
                relay_.Service(1);
                if (asked_ != noted_) {
                    const int i = noted_;
                    cpu_[i] = ThreadCpuSeconds();
                    forwarded_[i] = relay_.forwarded();
                    noted_ = i + 1;
                }
            }
        });
    }
    ~RelayThread() {
        stop_ = true;
        thread_.join();
    }
    uint16_t port() const { return relay_.port(); }
    /// Marks a point of the measure (at most two) and waits until the relay has noted it.
    void Mark() {
        const int i = asked_ + 1;
        asked_ = i;
        while (noted_ < i) std::this_thread::yield();
    }
    double CpuBetweenMarks() const { return cpu_[1] - cpu_[0]; }
    uint64_t ForwardedBetweenMarks() const { return forwarded_[1] - forwarded_[0]; }

private:
    RelayServer relay_;
    std::atomic<bool> stop_{false};
    std::atomic<int> asked_{0}, noted_{0};
    double cpu_[2] = {};
    uint64_t forwarded_[2] = {};
    std::thread thread_;
};

ENetAddress Loopback(uint16_t port) {
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    return a;
}

std::vector<uint8_t> Hello() {
    net::NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Hello));
    w.WriteByte(kProtocolVersion);
    w.WriteString(std::string_view(kDefaultAuthKey));
    return w.bytes();
}

std::vector<uint8_t> CreateRoom() {
    net::NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Create));
    w.WriteString(std::string_view("Bench"));
    w.WriteString(std::string_view("HARBOUR|extra"));
    w.WriteByte(2);
    w.WriteString(std::string_view(""));
    return w.bytes();
}

std::vector<uint8_t> JoinRoom(uint32_t room) {
    net::NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Op::Join));
    w.WriteUInt32(room);
    w.WriteString(std::string_view(""));
    return w.bytes();
}

void Send(ENetPeer* peer, const std::vector<uint8_t>& b) { net::EnetSend(peer, b.data(), b.size(), 0); }

uint32_t U32At(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// ---------------------------------------------------------------- round trip

constexpr size_t kPayload = 32;  // about one synchronised-state change

double g_rawMicros = 0;

// Sends `out` from `peer` and services `host` until a message arrives; false after a second.
bool RoundTrip(ENetHost* host, ENetPeer* peer, const std::vector<uint8_t>& out) {
    Send(peer, out);
    enet_host_flush(host);
    const auto end = Clock::now() + std::chrono::seconds(1);
    ENetEvent e;
    while (Clock::now() < end) {
        if (enet_host_service(host, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(e.packet);
            return true;
        }
    }
    return false;
}

// Runs the benchmark's round trips; the mean time of one, in microseconds.
double TimeRoundTrips(benchmark::State& state, ENetHost* host, ENetPeer* peer, const std::vector<uint8_t>& out) {
    const auto start = Clock::now();
    int64_t trips = 0;
    for (auto _ : state) {
        if (!RoundTrip(host, peer, out)) {
            state.SkipWithError("no echo");
            break;
        }
        ++trips;
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
           static_cast<double>(std::max<int64_t>(trips, 1));
}

// A peer on its own thread that sends back whatever reaches it; through the relay it answers a
// client's frame with a frame to that client.
class Echo {
public:
    explicit Echo(ENetHost* host, bool viaRelay) : host_(host), viaRelay_(viaRelay) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Echo() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run() {
        ENetEvent e;
        while (!stop_) {
            if (enet_host_service(host_, &e, 1) <= 0 || e.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const uint8_t* d = e.packet->data;
            const size_t n = e.packet->dataLength;
            if (!viaRelay_) {
                net::EnetSend(e.peer, d, n, e.channelID);
            } else if (n >= 5 && d[0] == static_cast<uint8_t>(Op::FromClient)) {
                std::vector<uint8_t> back(d, d + n);
                back[0] = static_cast<uint8_t>(Op::ToClient);  // same client id, same payload
                net::EnetSend(e.peer, back.data(), back.size(), e.channelID);
            }
            enet_packet_destroy(e.packet);
            enet_host_flush(host_);
        }
    }
    ENetHost* host_;
    bool viaRelay_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Services `host` until `done` holds, dropping what arrives; false after `seconds`.
template <class F>
bool Pump(ENetHost* host, F done, double seconds = 5) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    ENetEvent e;
    while (!done() && Clock::now() < end)
        if (enet_host_service(host, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    return done();
}

// Waits for the next message of kind `op` on `host`, which it returns.
std::vector<uint8_t> Await(ENetHost* host, Op op, double seconds = 5) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    ENetEvent e;
    while (Clock::now() < end) {
        if (enet_host_service(host, &e, 1) <= 0 || e.type != ENET_EVENT_TYPE_RECEIVE) continue;
        std::vector<uint8_t> b(e.packet->data, e.packet->data + e.packet->dataLength);
        enet_packet_destroy(e.packet);
        if (!b.empty() && b[0] == static_cast<uint8_t>(op)) return b;
    }
    return {};
}

void BM_RawEnetEchoRoundTrip(benchmark::State& state) {
    net::EnsureEnet();
    ENetAddress any = Loopback(0);
    ENetHost* server = enet_host_create(&any, 4, kChannels, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetAddress to = Loopback(server->address.port);
    ENetPeer* peer = enet_host_connect(client, &to, kChannels, 0);
    bool up = false;
    {
        // The echo is not running yet: this thread services both ends of the handshake.
        const auto end = Clock::now() + std::chrono::seconds(5);
        ENetEvent e;
        while (!up && Clock::now() < end) {
            enet_host_service(server, &e, 0);
            if (enet_host_service(client, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) up = true;
        }
    }
    if (!up) {
        state.SkipWithError("no connection");
    } else {
        Echo echo(server, false);
        const std::vector<uint8_t> payload(kPayload, 7);
        g_rawMicros = TimeRoundTrips(state, client, peer, payload);
    }
    enet_host_destroy(client);
    enet_host_destroy(server);
}

void LabelAgainstRaw(benchmark::State& state, double micros) {
    if (g_rawMicros <= 0) return;  // the raw echo did not run first
    char label[128];
    std::snprintf(label, sizeof label, "%.1f us = %.2fx the raw echo's %.1f us (goal: at most 2x)", micros,
                  micros / g_rawMicros, g_rawMicros);
    state.SetLabel(label);
}

// The relay as it runs, but for the rate cap: a peer here sends far faster than any game does.
RelayConfig Uncapped() {
    RelayConfig c;
    c.messagesPerSecond = c.messageBurst = 1e9;
    return c;
}

void BM_RelayRoundTrip(benchmark::State& state) {
    net::EnsureEnet();
    RelayThread relay(Uncapped());
    ENetAddress to = Loopback(relay.port());
    ENetHost* hostSide = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetHost* clientSide = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetPeer* host = enet_host_connect(hostSide, &to, kChannels, 0);
    ENetPeer* client = enet_host_connect(clientSide, &to, kChannels, 0);
    Pump(hostSide, [&] { return host->state == ENET_PEER_STATE_CONNECTED; });
    Pump(clientSide, [&] { return client->state == ENET_PEER_STATE_CONNECTED; });
    Send(host, Hello());
    Send(client, Hello());
    bool ready = !Await(hostSide, Op::Welcome).empty() && !Await(clientSide, Op::Welcome).empty();
    Send(host, CreateRoom());
    const auto created = Await(hostSide, Op::Created);
    ready = ready && created.size() == 5;
    if (ready) Send(client, JoinRoom(U32At(created.data() + 1)));
    ready = ready && !Await(clientSide, Op::Joined).empty() && !Await(hostSide, Op::ClientJoined).empty();
    if (!ready) {
        state.SkipWithError("no room");
    } else {
        Echo echo(hostSide, true);
        std::vector<uint8_t> frame(kPayload + 1, 7);
        frame[0] = static_cast<uint8_t>(Op::ToHost);
        LabelAgainstRaw(state, TimeRoundTrips(state, clientSide, client, frame));
    }
    enet_host_destroy(clientSide);
    enet_host_destroy(hostSide);
}

// The relay's own turn-around: a Ping answered by the relay itself, the same two crossings of the
// loopback as the raw echo, so the difference is what the relay does with a message.
void BM_RelayPingRoundTrip(benchmark::State& state) {
    net::EnsureEnet();
    RelayThread relay(Uncapped());
    ENetAddress to = Loopback(relay.port());
    ENetHost* side = enet_host_create(nullptr, 1, kChannels, 0, 0);
    ENetPeer* peer = enet_host_connect(side, &to, kChannels, 0);
    if (!Pump(side, [&] { return peer->state == ENET_PEER_STATE_CONNECTED; })) {
        state.SkipWithError("no connection");
    } else {
        std::vector<uint8_t> ping(5, 0);
        ping[0] = static_cast<uint8_t>(Op::Ping);
        LabelAgainstRaw(state, TimeRoundTrips(state, side, peer, ping));
    }
    enet_host_destroy(side);
}

// ---------------------------------------------------------------- 1,000 rooms

constexpr int kRooms = 1000;
constexpr int kThreads = 4;
constexpr double kRate = 30;  // messages a second, each peer
constexpr double kWarmSeconds = 1;
constexpr double kMeasureSeconds = 5;

// One load thread's rooms: a host and a client peer each, all on one ENet host of their own.
struct LoadRooms {
    struct Pair {
        ENetPeer* host = nullptr;
        ENetPeer* client = nullptr;
        uint32_t room = 0, clientId = 0;
        bool clientUp = false;
        double nextHost = 0, nextClient = 0;
    };
    ENetHost* enet = nullptr;
    std::vector<Pair> pairs;
    std::vector<int64_t> latencies;  // ns, of messages sent inside the measure
    uint64_t sent = 0, received = 0;
    bool ready = false;
};

// Brings one thread's rooms up: connect, hello, create, then join once both the room and the
// client's link are there. A few rooms at a time, as players come: thousands of handshakes at
// once would overflow the sockets' buffers and stall behind retries.
bool SetUpRooms(LoadRooms& L, uint16_t port, int rooms) {
    constexpr int kOpening = 16;
    L.enet = enet_host_create(nullptr, static_cast<size_t>(rooms) * 2, kChannels, 0, 0);
    if (!L.enet) return false;
    // Hundreds of players share this one socket here, where each would have its own.
    enet_socket_set_option(L.enet->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(L.enet->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    ENetAddress to = Loopback(port);
    L.pairs.resize(static_cast<size_t>(rooms));
    auto open = [&](LoadRooms::Pair& p) {
        p.host = enet_host_connect(L.enet, &to, kChannels, 0);
        p.client = enet_host_connect(L.enet, &to, kChannels, 0);
        if (!p.host || !p.client) return false;
        p.host->data = p.client->data = &p;
        return true;
    };
    auto join = [](LoadRooms::Pair& p) {
        if (p.room && p.clientUp) Send(p.client, JoinRoom(p.room));
    };
    int joined = 0, opened = 0;
    const auto end = Clock::now() + std::chrono::seconds(30);
    ENetEvent e;
    while (joined < rooms && Clock::now() < end) {
        while (opened < rooms && opened - joined < kOpening)
            if (!open(L.pairs[static_cast<size_t>(opened++)])) return false;
        if (enet_host_service(L.enet, &e, 1) <= 0) continue;
        auto& pair = *static_cast<LoadRooms::Pair*>(e.peer->data);
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            Send(e.peer, Hello());
            if (e.peer == pair.host) {
                Send(e.peer, CreateRoom());
            } else {
                pair.clientUp = true;
                join(pair);
            }
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            const uint8_t* d = e.packet->data;
            const size_t n = e.packet->dataLength;
            if (n == 5 && d[0] == static_cast<uint8_t>(Op::Created)) {
                pair.room = U32At(d + 1);
                join(pair);
            } else if (n == 5 && d[0] == static_cast<uint8_t>(Op::ClientJoined)) {
                pair.clientId = U32At(d + 1);
                ++joined;
            }
            enet_packet_destroy(e.packet);
        }
    }
    return joined == rooms;
}

// Sends each peer's messages on time and times each arrival, until `until`.
void RunLoad(LoadRooms& L, int channel, double start, double measureFrom, double until) {
    const double period = 1.0 / kRate;
    for (size_t i = 0; i < L.pairs.size(); ++i) {
        // Spread the sends over the period, so the load is steady rather than a burst a tick.
        L.pairs[i].nextHost = start + period * static_cast<double>(i) / static_cast<double>(L.pairs.size());
        L.pairs[i].nextClient = L.pairs[i].nextHost + period / 2;
    }
    uint8_t toClient[1 + 4 + 8 + kPayload] = {static_cast<uint8_t>(Op::ToClient)};
    uint8_t toHost[1 + 8 + kPayload] = {static_cast<uint8_t>(Op::ToHost)};
    ENetEvent e;
    for (;;) {
        const double now = static_cast<double>(NowNs()) * 1e-9;
        if (now >= until) break;
        for (auto& p : L.pairs) {
            if (now >= p.nextHost) {
                const int64_t stamp = NowNs();
                std::memcpy(toClient + 1, &p.clientId, 4);
                std::memcpy(toClient + 5, &stamp, 8);
                net::EnetSend(p.host, toClient, sizeof toClient, channel);
                p.nextHost += period;
                ++L.sent;
            }
            if (now >= p.nextClient) {
                const int64_t stamp = NowNs();
                std::memcpy(toHost + 1, &stamp, 8);
                net::EnetSend(p.client, toHost, sizeof toHost, channel);
                p.nextClient += period;
                ++L.sent;
            }
        }
        // One service sends and receives for every peer; the rest of what came is only dispatched.
        for (int got = enet_host_service(L.enet, &e, 0); got > 0; got = enet_host_check_events(L.enet, &e)) {
            if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const uint8_t* d = e.packet->data;
            const size_t n = e.packet->dataLength;
            int64_t stamp = 0;
            if (n == 1 + 8 + kPayload && d[0] == static_cast<uint8_t>(Op::FromHost)) std::memcpy(&stamp, d + 1, 8);
            else if (n == 1 + 4 + 8 + kPayload && d[0] == static_cast<uint8_t>(Op::FromClient))
                std::memcpy(&stamp, d + 5, 8);
            enet_packet_destroy(e.packet);
            if (!stamp) continue;
            ++L.received;
            if (static_cast<double>(stamp) * 1e-9 >= measureFrom) L.latencies.push_back(NowNs() - stamp);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Argument: the channel, 0 reliable (calls and state: every message acknowledged) or 1 unreliable
// (pose snapshots, the usual 30-a-second traffic).
void BM_RelayThousandRooms(benchmark::State& state) {
    net::EnsureEnet();
    const int channel = static_cast<int>(state.range(0));
    // Every player here comes from 127.0.0.1, where each would have an address of its own.
    RelayConfig config;
    config.maxPeersPerAddress = config.maxPeers;
    for (auto _ : state) {
        RelayThread relay(config);
        std::vector<LoadRooms> loads(kThreads);
        std::vector<std::thread> threads;
        std::atomic<int> ready{0}, failed{0};
        std::atomic<bool> go{false};
        std::atomic<double> startAt{0};
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                LoadRooms& L = loads[static_cast<size_t>(t)];
                if (!SetUpRooms(L, relay.port(), kRooms / kThreads)) ++failed;
                ++ready;
                while (!go) std::this_thread::yield();
                const double start = startAt.load();
                if (!failed) RunLoad(L, channel, start, start + kWarmSeconds, start + kWarmSeconds + kMeasureSeconds);
            });
        }
        while (ready < kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        startAt = static_cast<double>(NowNs()) * 1e-9;
        go = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(kWarmSeconds));
        relay.Mark();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        relay.Mark();
        for (auto& th : threads) th.join();
        if (failed) {
            for (auto& L : loads)
                if (L.enet) enet_host_destroy(L.enet);
            state.SkipWithError("the rooms did not all come up");
            break;
        }
        std::vector<int64_t> all;
        uint64_t sent = 0, received = 0;
        for (auto& L : loads) {
            all.insert(all.end(), L.latencies.begin(), L.latencies.end());
            sent += L.sent;
            received += L.received;
        }
        std::sort(all.begin(), all.end());
        const double p99ms = all.empty() ? 0 : static_cast<double>(all[all.size() * 99 / 100]) * 1e-6;
        const double fwd = static_cast<double>(relay.ForwardedBetweenMarks());
        const double costUs = fwd > 0 ? relay.CpuBetweenMarks() * 1e6 / fwd : 0;
        state.counters["forwarded/s"] = fwd / kMeasureSeconds;
        state.counters["us/msg"] = costUs;
        state.counters["p99_ms"] = p99ms;
        state.counters["delivered"] = sent ? static_cast<double>(received) / static_cast<double>(sent) : 0;
        char label[160];
        std::snprintf(label, sizeof label, "%.2f us a message (goal: at most 16.7), p99 %.2f ms (goal: at most 16.7)",
                      costUs, p99ms);
        state.SetLabel(label);
        for (auto& L : loads) enet_host_destroy(L.enet);
    }
}

// ---------------------------------------------------------------- a stranger's flood

void BM_RelayWelcomeAfterAFlood(benchmark::State& state) {
    net::EnsureEnet();
    for (auto _ : state) {
        RelayThread relay;
        {
            relaytest::Forger forger("127.0.0.2");
            for (uint32_t i = 1; i <= 10000; ++i) forger.Connect(relay.port(), i);
        }
        relaytest::Crowd crowd(relay.port(), "127.0.0.2", 2000);
        std::atomic<bool> stop{false};
        std::thread knocking([&] {
            while (!stop) {
                crowd.Service();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the crowd at the door
        ENetAddress from = relaytest::Address("127.0.0.3", 0);
        ENetHost* side = enet_host_create(&from, 1, kChannels, 0, 0);
        ENetAddress to = Loopback(relay.port());
        const auto start = Clock::now();
        ENetPeer* peer = enet_host_connect(side, &to, kChannels, 0);
        const bool up = Pump(side, [&] { return peer->state == ENET_PEER_STATE_CONNECTED; });
        if (up) Send(peer, Hello());
        const bool welcomed = up && !Await(side, Op::Welcome).empty();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        stop = true;
        knocking.join();
        enet_host_destroy(side);
        if (!welcomed) {
            state.SkipWithError("the player was not welcomed");
            break;
        }
        state.counters["welcome_ms"] = ms;
        char label[128];
        std::snprintf(label, sizeof label, "player welcomed in %.1f ms (goal: at most 1000)", ms);
        state.SetLabel(label);
    }
}

}  // namespace

BENCHMARK(BM_RawEnetEchoRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RelayRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RelayPingRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RelayThousandRooms)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RelayWelcomeAfterAFlood)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
