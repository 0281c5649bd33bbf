#pragma once
// A relay on the loopback with its own clock, and bare peers that the test pumps beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/relay/RelayServer.hpp"
#include "tests/relay/RelayTestSupport.hpp"

namespace relaytest {

class RelayTest : public ::testing::Test {
protected:
    RelayTest() {
        enet_initialize();
        relay_.SetClock([this] { return now_; });
        RelayConfig c;
        c.maxRoomSize = 4;
        EXPECT_TRUE(relay_.Start(c)) << relay_.error();
    }
    std::unique_ptr<RawPeer> Peer(const char* from = nullptr) {
        auto p = std::make_unique<RawPeer>(relay_.port(), from);
        PumpUntil({p.get()}, [&] { return p->connected; });
        return p;
    }
    std::unique_ptr<RawPeer> Welcomed(const char* from = nullptr) {
        auto p = Peer(from);
        p->Send(Hello(kDefaultAuthKey));
        PumpUntil({p.get()}, [&] { return p->Got(Op::Welcome); });
        return p;
    }
    void Pump(std::vector<RawPeer*> peers, int rounds = 1) {
        for (int i = 0; i < rounds; ++i) {
            relay_.Service(1);
            for (RawPeer* p : peers) p->Service();
        }
    }
    /// Pumps until `done`, or for 20 s of the wall's time when it never comes (a loaded machine
    /// may need many rounds; a working relay needs a few hundred at most).
    template <class F>
    void PumpUntil(std::vector<RawPeer*> peers, F done, int line = __builtin_LINE()) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) Pump(peers);
        EXPECT_TRUE(done()) << "waited from line " << line;
    }
    uint32_t Host(RawPeer& p, const std::string& password = "", uint8_t size = 2) {
        p.Send(Create("Room", "HARBOUR|extra", size, password));
        PumpUntil({&p}, [&] { return p.Got(Op::Created); });
        const Bytes created = p.Last(Op::Created);
        NetReader r(created);
        r.ReadByte();
        return r.ReadUInt32();
    }
    static uint8_t Reason(const Bytes& b) { return b.size() > 1 ? b[1] : 255; }

    double now_ = 100;
    RelayServer relay_;
};

}  // namespace relaytest
