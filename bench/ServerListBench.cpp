// The relay's server-list page under slow clients, on loopback, each figure beside its goal:
// 200 connections that send one byte every 2 s (from one address, 127.0.0.2, which the page holds
// to its share; or spread over 25 addresses, 8 each, which it all holds), while an honest client
// from 127.0.0.3 fetches the list 20 times over 3 s. Goal: every honest fetch answered within 1 s.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/relay/ServerListPage.hpp"
#include "tests/support/LoopbackTcp.hpp"

using namespace engine::relay;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSlow = 200;
constexpr int kFetches = 20;
constexpr double kGoalMs = 1000;

// Open on the page's side too: nothing to read yet, and no end of the stream.
bool StillOpen(const TcpLink& link) {
    char c;
    return link.ok() && ::recv(link.fd(), &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
           (errno == EAGAIN || errno == EWOULDBLOCK);
}

// The slow clients' source addresses: one, or 127.0.1.1 onwards, kSlow / addresses each.
std::string SlowAddress(int i, int addresses) {
    return addresses == 1 ? "127.0.0.2" : "127.0.1." + std::to_string(1 + i % addresses);
}

void BM_ListPageUnderSlowClients(benchmark::State& state) {
    const int addresses = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ServerListPage page;
        if (!page.Start("127.0.0.1", 0, ServerListJson("Bench relay", "127.0.0.1", 7777, 7777))) {
            state.SkipWithError("the page did not start");
            break;
        }
        std::vector<TcpLink> slow;
        for (int i = 0; i < kSlow; ++i) {
            slow.emplace_back(SlowAddress(i, addresses).c_str(), page.port());
            slow.back().Send("G");
        }
        std::vector<double> ms;
        auto nextByte = Clock::now() + std::chrono::seconds(2);
        for (int f = 0; f < kFetches; ++f) {
            if (Clock::now() >= nextByte) {
                for (TcpLink& s : slow) s.Send("E");
                nextByte += std::chrono::seconds(2);
            }
            const auto start = Clock::now();
            TcpLink honest("127.0.0.3", page.port());
            const bool answered = honest.Send("GET / HTTP/1.1\r\n\r\n") &&
                                  honest.ReadUntilClosed(5).value_or("").rfind("HTTP/1.1 200 OK", 0) == 0;
            ms.push_back(answered ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : 5000.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        int held = 0;
        for (TcpLink& s : slow) held += StillOpen(s) ? 1 : 0;
        const double worst = *std::max_element(ms.begin(), ms.end());
        state.counters["worst_ms"] = worst;
        state.counters["goal_ms"] = kGoalMs;
        state.counters["slow_held"] = held;
        char label[200];
        std::snprintf(label, sizeof label,
                      "worst honest fetch %.2f ms (goal: at most %.0f), %d of %d slow connections held", worst, kGoalMs,
                      held, kSlow);
        state.SetLabel(label);
    }
}

}  // namespace

BENCHMARK(BM_ListPageUnderSlowClients)->Arg(1)->Arg(25)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
