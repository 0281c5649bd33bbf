// A duel on a level with traffic, hosted by the real game in this process: once the start routine
// has run, the host starts the level's cars around both players' cars, and the other peer is
// given each traffic car, its light groups and its pose.
#include "tests/online/MatchFixture.hpp"

#include <map>
#include <set>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkTransform.hpp"
#include "online/NetworkCar.hpp"
#include "online/TrafficStarterAdditions.hpp"

using namespace engine;
using engine::net::NetworkIdentity;

class DuelTraffic : public MatchFixture {};

TEST_F(DuelTraffic, ADuelOnALevelWithTrafficGivesTheGuestTheHostsTrafficCarsTheirLightsAndPoses) {
    Host("Harbour", 5, 1, "Harbour");  // level 5 asks for 6 traffic cars
    JoinRemote();
    RemoteAsksForCar(1);
    ::Test* own = Car(true);
    ::Test* theirs = Car(false);
    ASSERT_TRUE(own && theirs);
    // Frame by frame, what the guest shows of each traffic car (a spawn shows it, then each
    // placing or taking back) is what the host shows, the cars the start took back at once included.
    std::map<uint32_t, bool> shown;
    size_t read = 0;
    int mismatches = 0, hidden = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        Seconds(1.f / 60.f);
        const auto& sent = fake_->toClient[kRemote];
        for (; read < sent.size(); ++read) {
            engine::net::NetReader r(sent[read]);
            const uint8_t kind = r.ReadByte();
            const uint32_t id = r.ReadUInt32();
            NetworkIdentity* host = engine::net::NetworkServer::FindSpawned(id);
            if (!host || !host->GetComponent<NetworkCar>() || !host->GetComponent<NetworkCar>()->isAI) continue;
            if (kind == 2) shown[id] = true;
            if (kind != kRpc) continue;
            r.ReadByte();
            const uint8_t call = r.ReadByte();
            if (call == CallIndex(*host->GetComponent<NetworkCar>(), "RpcActivateVehicle")) shown[id] = true;
            if (call == CallIndex(*host->GetComponent<NetworkCar>(), "RpcDeactivateVehicle")) {
                shown[id] = false;
                ++hidden;
            }
        }
        for (const auto& [id, on] : shown)
            if (auto* host = engine::net::NetworkServer::FindSpawned(id))
                mismatches += host->gameObject()->activeSelf() != on;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(hidden, 0) << "the start took back the cars near the players";
    auto* starter = FindObjectOfType<TrafficStarterAdditions>(true);
    ASSERT_TRUE(starter);
    ASSERT_TRUE(starter->running()) << "the start routine switched the traffic on";
    EXPECT_TRUE(log_.Contains("PLAYER 0 FOUND " + own->gameObject()->name));
    EXPECT_TRUE(
        log_.Contains("PLAYER SETTED  FOUND " + own->gameObject()->name + " AND " + theirs->gameObject()->name));
    EXPECT_EQ(starter->trafficCars(), 6);
    ASSERT_EQ(starter->centres().size(), 2u);
    EXPECT_FLOAT_EQ(starter->run().volume, TrafficStarterAdditions::kDuelMasterVolume);

    std::set<uint32_t> spawned;
    for (const Bytes& m : fake_->toClient[kRemote]) {
        if (m.empty() || m[0] != 2) continue;
        engine::net::NetReader r(m);
        r.ReadByte();
        const uint32_t id = r.ReadUInt32();
        r.ReadByte();
        r.ReadUInt32();
        if (r.ReadString().rfind("TrafficCar ", 0) == 0) spawned.insert(id);
    }
    int placed = 0;
    for (const auto& ref : starter->poolCars()) {
        GameObject* car = ref.get();
        if (!car->activeSelf()) continue;
        ++placed;
        auto* net = car->GetComponent<NetworkCar>();
        ASSERT_TRUE(net) << car->name;
        EXPECT_TRUE(spawned.count(net->netId())) << car->name << " reached the guest";
        EXPECT_FALSE(SentToRemote(*net, "RpcRecieveState").empty()) << car->name << "'s lights";
        EXPECT_FALSE(SentToRemote(*car->GetComponent<engine::net::NetworkTransform>(), "RpcSync").empty())
            << car->name << "'s pose";
    }
    EXPECT_EQ(placed, 6);
}
