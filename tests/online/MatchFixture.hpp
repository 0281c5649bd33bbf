#pragma once
// The real game as the host of an online match, in this process: the network manager's transport
// is replaced by one that stays in the process, and the test plays the other peer by handing it
// raw messages and reading what the host sent back, as a hostile peer could.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/net/NetCodec.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkServer.hpp"
#include "online/ClientInstance.hpp"
#include "online/Test.hpp"
#include "online/VornickNetworkManager.hpp"
#include "tests/garage/GarageFixture.hpp"
#include "tests/net/NetTestSupport.hpp"
#include "tests/online/FakeLinks.hpp"

using nettest::Bytes;

/// A call as the other peer sends it or the host sent it: kind, net id, component, call, arguments.
struct WireCall {
    uint8_t kind = 0;
    uint32_t netId = 0;
    uint8_t component = 0;
    uint8_t call = 0;
    Bytes args;
};

class MatchFixture : public GarageFixture {
protected:
    static constexpr int kRemote = 1;
    static constexpr uint8_t kCommand = 11, kRpc = 5, kTarget = 6;

    /// Boots to the garage and hosts a duel that opens `scene` (the map, or the lobby) with the
    /// level and map the host picked.
    void Host(const std::string& scene = "Harbour", int level = 4, int mapId = 1, const std::string& map = "Harbour",
              const std::function<void()>& beforeHosting = {}) {
        Boot();
        if (beforeHosting) beforeHosting();
        PrefKeys::PlayerName.Set("HOST");
        PrefKeys::CountryName.Set("de");
        PrefKeys::FreeRideMode.Set(0);
        PrefKeys::currentLevel.Set(level);
        PrefKeys::MapId.Set(mapId);
        PrefKeys::map.Set(map);
        manager_ = static_cast<VornickNetworkManager*>(engine::net::NetworkManager::singleton.get());
        ASSERT_TRUE(manager_);
        fake_ = manager_->gameObject()->AddComponent<nettest::FakeTransport>();
        manager_->transport = fake_;
        manager_->maxConnections = 2;
        manager_->onlineScene = scene;
        manager_->StartHost();
        Seconds(0.5f);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
    }
    /// The other peer connects, loads the scene and is given its player object.
    void JoinRemote() {
        fake_->OnServerConnected(kRemote);
        Send({10});
        Seconds(0.1f);
    }
    void Send(const Bytes& b) { fake_->OnServerDataReceived(kRemote, b.data(), b.size(), 0); }
    /// Sends the named command of `target` with `args`, as the other peer.
    void SendCommand(const engine::net::NetworkBehaviour& target, const char* name,
                     const engine::net::NetWriter& args = {}) {
        Send(Encode({kCommand, target.netId(), target.componentIndex, CallIndex(target, name), args.bytes()}));
        Seconds(0.05f);
    }
    /// The position of a call in its class's wire description.
    static uint8_t CallIndex(const engine::net::NetworkBehaviour& b, const char* name) {
        const auto& calls = b.NetDescription().calls;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name) return static_cast<uint8_t>(i);
        ADD_FAILURE() << "no call " << name;
        return 0xFF;
    }
    static Bytes Encode(const WireCall& c) {
        engine::net::NetWriter w;
        w.WriteByte(c.kind);
        w.WriteUInt32(c.netId);
        w.WriteByte(c.component);
        w.WriteByte(c.call);
        w.WriteBytes(c.args.data(), c.args.size());
        return w.bytes();
    }
    /// The calls of that name on `target` the host sent to the other peer so far.
    std::vector<WireCall> SentToRemote(const engine::net::NetworkBehaviour& target, const char* name) {
        std::vector<WireCall> out;
        const uint8_t index = CallIndex(target, name);
        for (const Bytes& m : fake_->toClient[kRemote]) {
            if (m.empty() || (m[0] != kRpc && m[0] != kTarget)) continue;
            engine::net::NetReader r(m);
            WireCall c;
            c.kind = r.ReadByte();
            c.netId = r.ReadUInt32();
            c.component = r.ReadByte();
            c.call = r.ReadByte();
            if (r.failed() || c.netId != target.netId() || c.component != target.componentIndex || c.call != index)
                continue;
            c.args.assign(m.end() - static_cast<std::ptrdiff_t>(r.remaining()), m.end());
            out.push_back(std::move(c));
        }
        return out;
    }

    /// The player object of the other peer (owned by its connection), or null.
    ClientInstance* RemotePlayer() {
        for (ClientInstance* p : engine::FindObjectsOfType<ClientInstance>())
            if (!p->hasAuthority()) return p;
        return nullptr;
    }
    ClientInstance* HostPlayer() { return ClientInstance::LocalPlayer(); }
    /// The networked car owned by the host (own) or by the other peer.
    ::Test* Car(bool own) {
        for (::Test* t : engine::FindObjectsOfType<::Test>())
            if (t->hasAuthority() == own) return t;
        return nullptr;
    }
    /// The other peer asks for its car, as its own player object would.
    void RemoteAsksForCar(int32_t index = 0) {
        ClientInstance* player = RemotePlayer();
        ASSERT_TRUE(player);
        engine::net::NetWriter w;
        w.WriteInt32(index);
        SendCommand(*player, "CmdSpawnCar", w);
    }

    engine::LogCapture log_;
    UseFakeLinks links_;
    VornickNetworkManager* manager_ = nullptr;
    nettest::FakeTransport* fake_ = nullptr;
};
