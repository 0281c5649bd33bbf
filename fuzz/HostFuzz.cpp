// libFuzzer target of a host's message dispatch: the bytes a client sends, as a run of messages
// (a length byte, then that many bytes; a length of 0 lets a frame pass). The host serves a small
// scene whose calls take every kind of argument; whatever arrives, it must neither crash nor
// read past a message, and it must go on serving its own player.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/NetworkStartPosition.hpp"
#include "engine/net/NetworkTransform.hpp"

using namespace engine;
using namespace engine::net;

namespace {

// Sends nowhere: the fuzzer plays the one remote peer.
class NullTransport : public Transport {
public:
    ENGINE_COMPONENT(NullTransport)
    bool ClientConnect(const std::string&) override { return false; }
    bool ClientConnected() const override { return false; }
    void ClientSend(const uint8_t*, size_t, int) override {}
    void ClientDisconnect() override {}
    // The assignment is also the result: starting succeeds, and ServerActive reports true until
    // ServerStop.
    bool ServerStart() override { return up = true; }
    bool ServerActive() const override { return up; }
    void ServerSend(int, const uint8_t*, size_t, int) override {}
    void ServerDisconnect(int) override {}
    void ServerStop() override { up = false; }
    // No message comes through polling; the fuzz entry point calls the transport's OnServer
    // handlers directly.
    void Poll() override {}
    bool up = false;
};

enum class Lamp : uint8_t { Left, Right, Both };

// A player with calls of every argument kind, owner-only and open to all.
class Rover : public NetworkBehaviour {
public:
    ENGINE_COMPONENT(Rover)
    std::string label;
    int32_t laps = 0;
    bool lit = false;

    const NetClass& NetDescription() const override {
        // Built on the first call and shared by every Rover. NoAuthority opens CmdDrive and
        // CmdFollow to peers that do not own the object; the other commands keep the default.
        static const NetClass cls = NetClass::Of<Rover>("Rover")
                                        .Var(&Rover::label)
                                        .Var(&Rover::laps)
                                        .Var(&Rover::lit)
                                        .Command<&Rover::CmdLabel>("CmdLabel")
                                        .Command<&Rover::CmdDrive>("CmdDrive", NoAuthority)
                                        .Command<&Rover::CmdFollow>("CmdFollow", NoAuthority)
                                        .Command<&Rover::CmdLights>("CmdLights")
                                        .Command<&Rover::CmdPaint>("CmdPaint")
                                        .Rpc<&Rover::RpcLabel>("RpcLabel")
                                        .Target<&Rover::TargetLaps>("TargetLaps");
        return cls;
    }
    void CmdLabel(std::string text) {
        // The commands here share one shape: a true result from the guard ends the call, and the
        // body below it runs only on false.
        if (Command<&Rover::CmdLabel>(text)) return;
        // The sender chooses the length, so the text is cut to 32 bytes before it is stored and
        // passed on.
        label = text.substr(0, 32);
        RpcLabel(label);
    }
    void CmdDrive(int32_t by, float speed, Vector3 to, Quaternion heading) {
        if (Command<&Rover::CmdDrive>(by, speed, to, heading)) return;
        // Only 1 to 9 is accepted, and laps wraps before the addition, so repeated calls cannot
        // overflow it: 1005 and by = 4 give 5 + 4 = 9.
        laps = by > 0 && by < 10 ? laps % 1000 + by : laps;
        // The position is applied only when the pose check passes; the heading is checked with it
        // but not applied.
        if (PlausiblePose(to, heading)) transform()->SetPosition(to);
        (void)speed;
        TargetLaps(laps);
    }
    void CmdFollow(GameObject* other) {
        if (Command<&Rover::CmdFollow>(other)) return;
        // A null object is an accepted argument and leaves the rover where it stands.
        if (other) transform()->SetPosition(other->transform()->position());
    }
    void CmdLights(bool on, Lamp which) {
        if (Command<&Rover::CmdLights>(on, which)) return;
        // Lamp is backed by a byte, so it can hold a value such as 200 that names no enumerator;
        // the comparison turns that into unlit.
        lit = on && which <= Lamp::Both;
    }
    void CmdPaint(Color colour, std::optional<std::string> plate, uint64_t stamp) {
        if (Command<&Rover::CmdPaint>(colour, plate, stamp)) return;
        // Plate "ABCDEFGHIJ", stamp 127 and red 0.8 give "ABCDEFGH7r", so the label stays within
        // 10 bytes. Without a plate it is unchanged.
        if (plate) label = plate->substr(0, 8) + std::to_string(stamp % 10) + (colour.r > 0.5f ? "r" : "");
    }
    void RpcLabel(std::string text) {
        if (ClientRpc<&Rover::RpcLabel>(text)) return;
    }
    void TargetLaps(int32_t n) {
        if (TargetRpc<&Rover::TargetLaps>(n)) return;
    }
};

// Returns a reference to the static pointer, so BuildBoot can assign the template through the
// call.
GameObject*& RoverTemplate() {
    static GameObject* t = nullptr;
    return t;
}

void BuildBoot(Scene&) {
    GameObject* go = GameObject::Create("NetworkManager");
    go->AddComponent<NullTransport>();
    auto* m = go->AddComponent<NetworkManager>();
    // Has to match the scene name registered in Host.
    m->onlineScene = "Field";
    m->maxConnections = 2;
    RoverTemplate() = GameObject::CreateTemplate("Rover");
    RoverTemplate()->AddComponent<NetworkIdentity>();
    RoverTemplate()->AddComponent<NetworkTransform>();
    RoverTemplate()->AddComponent<Rover>();
    m->playerPrefab = RoverTemplate();
}

void BuildField(Scene&) {
    GameObject* flag = GameObject::Create("Flag");
    flag->AddComponent<NetworkIdentity>();
    // A Rover that belongs to the scene and is not spawned as a player, giving commands a second
    // object to address.
    flag->AddComponent<Rover>();
    for (float x : {10.f, 20.f})
        GameObject::Create("Start")->AddComponent<NetworkStartPosition>()->transform()->SetPosition({x, 0, 0});
}

Engine& Host() {
    // Built once and kept for the whole process, so inputs share one host and state left by one,
    // such as the flag's laps, can carry into the next.
    static Engine* engine = [] {
        Debug::SetSink([](const LogEntry&) {});
        auto* e = new Engine({{"Boot", BuildBoot}, {"Field", BuildField}});
        e->Boot(0);
        // Boot has to come first, because BuildBoot creates the manager that singleton refers to.
        NetworkManager::singleton->StartHost();
        e->StepFrames(2);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = Host();
    Transport* t = NetworkManager::singleton->ActiveTransport();
    constexpr int kPeer = 1;
    // Each input plays one whole connection: the peer joins, sends its messages and leaves.
    t->OnServerConnected(kPeer);
    for (size_t at = 0; at < size;) {
        // The bytes 2, 7, 8, 0, 5, 9 mean a message of two bytes, one frame, then a message that
        // claims five bytes and gets the one left.
        const size_t n = data[at++];
        if (n == 0) {
            engine.StepFrames(1);
            continue;
        }
        // Limits the message to what remains, so the handler is never given a range past the
        // input. A length byte at the very end delivers an empty message.
        const size_t take = std::min(n, size - at);
        t->OnServerDataReceived(kPeer, data + at, take, 0);
        at += take;
    }
    // The peer has to leave before the check below, which expects exactly one connection to
    // remain.
    t->OnServerDisconnected(kPeer);
    engine.StepFrames(1);
    // The host's own player and the scene's object outlive whatever the peer sent.
    if (!NetworkServer::active() || !NetworkClient::localPlayer() || NetworkServer::connections().size() != 1)
        std::abort();
    return 0;
}
