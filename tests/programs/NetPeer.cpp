// qm-net-peer: one peer of the networking library's test scene over a real relay, driven by the
// script runner. Its "Peer" panel shows what the peer knows and offers a button per action:
//
//   qm-net-peer --relay PORT --name NAME [--script FILE]   (typed commands without a script)
//
//   Peer/Relay "authenticated" | "offline"     Peer/Rooms   rooms the relay lists
//   Peer/Scene the open scene                  Peer/Pawns   players in the scene
//   Peer/Names the players' names, sorted      Peer/Said    the last RpcSay text
//   Peer/Target the last TargetWelcome text    Peer/Refused commands refused by this server
//   buttons: Peer/Host Peer/Join Peer/Name Peer/Forge Peer/Yard Peer/Stop
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "app/runner/ScriptRunner.hpp"
#include "engine/core/Time.hpp"
#include "engine/relay/RelayTransport.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/support/NetTestScene.hpp"

using namespace engine;
using namespace engine::net;
using engine::relay::RelayTransport;
using namespace nettest;

namespace {

std::string g_name = "PEER";
int g_refused = 0;
std::string g_said, g_target;

class PeerPanel : public Behaviour {
public:
    ENGINE_COMPONENT(PeerPanel)
    float listEvery = 0;
    void Update() override {
        auto* relay = NetworkManager::singleton ? NetworkManager::singleton->GetComponent<RelayTransport>() : nullptr;
        if (!relay) return;
        if (!relay->isAuthenticated() && !relay->isConnecting()) relay->ConnectToRelay();
        if (relay->isAuthenticated() && !NetworkManager::singleton->isNetworkActive() &&
            (listEvery -= Time::deltaTime) <= 0) {
            relay->RequestRoomList();
            listEvery = 0.5f;
        }
        Set("Relay", relay->isAuthenticated() ? "authenticated" : "offline");
        Set("Rooms", std::to_string(relay->rooms().size()));
        Set("Scene", SceneManager::GetActiveScene()->name());
        std::vector<std::string> names;
        for (Pawn* p : Pawns()) names.push_back(p->playerName);
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const auto& n : names) joined += (joined.empty() ? "" : ",") + n;
        Set("Pawns", std::to_string(names.size()));
        Set("Names", joined);
        Set("Said", g_said);
        Set("Target", g_target);
        Set("Refused", std::to_string(g_refused));
    }
    void Set(const std::string& child, const std::string& text) {
        if (auto* go = GameObject::Find("Peer/" + child)) go->GetComponent<Text>()->text = text;
    }
};

Pawn* Own() {
    for (Pawn* p : Pawns())
        if (p->isLocalPlayer()) return p;
    return nullptr;
}

Pawn* Other() {
    for (Pawn* p : Pawns())
        if (!p->isLocalPlayer()) return p;
    return nullptr;
}

void Button(Transform* panel, const std::string& name, std::function<void()> action) {
    GameObject* go = GameObject::Create(name, panel);
    go->AddComponent<Text>()->text = name;
    go->AddComponent<engine::Button>()->onClick.AddListener(std::move(action));
}

void BuildPeerBoot(Scene& scene) {
    BuildBoot<RelayTransport>(scene);
    GameObject* panel = GameObject::Create("Peer");
    DontDestroyOnLoad(panel);
    panel->AddComponent<PeerPanel>();
    for (const char* t : {"Relay", "Rooms", "Scene", "Pawns", "Names", "Said", "Target", "Refused"})
        GameObject::Create(t, panel->transform())->AddComponent<Text>();
    Button(panel->transform(), "Host", [] {
        auto* relay = NetworkManager::singleton->GetComponent<RelayTransport>();
        relay->roomName = g_name;
        relay->roomData = "NETARENA|extra";
        relay->roomSize = 2;
        NetworkManager::singleton->StartHost();
    });
    Button(panel->transform(), "Join", [] {
        auto* relay = NetworkManager::singleton->GetComponent<RelayTransport>();
        if (relay->rooms().empty()) return;
        NetworkManager::singleton->networkAddress = std::to_string(relay->rooms().front().id);
        NetworkManager::singleton->StartClient();
    });
    Button(panel->transform(), "Name", [] {
        if (Pawn* p = Own()) p->CmdSetName(g_name);
    });
    // A hostile client: the library would not send this, so the bytes go to the transport itself.
    Button(panel->transform(), "Forge", [] {
        Pawn* p = Other();
        if (!p) return;
        NetWriter w;
        w.WriteByte(11);  // a command
        w.WriteUInt32(p->netId());
        w.WriteByte(0);  // the pawn component
        w.WriteByte(0);  // CmdSetName
        w.WriteString(std::string_view("FORGED"));
        NetworkManager::singleton->ActiveTransport()->ClientSend(w.bytes().data(), w.size(), 0);
    });
    Button(panel->transform(), "Yard", [] { NetworkManager::singleton->ServerChangeScene("NetYard"); });
    Button(panel->transform(), "Stop", [] { NetworkManager::singleton->DisconectPlayers(); });
}

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    int port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--relay") port = std::atoi(argv[i + 1]);
        else if (a == "--name") g_name = argv[i + 1];
        else if (a == "--script") script = argv[i + 1];
    }
    auto list = BuildList<RelayTransport>();
    list[0].build = BuildPeerBoot;
    Engine engine(list);
    Debug::SetSink([](const LogEntry& e) {
        if (e.message.rfind("say ", 0) == 0) g_said = e.message.substr(4);
        if (e.message.rfind("target ", 0) == 0) g_target = e.message.substr(7);
        if (e.message.find(" refused: ") != std::string::npos) ++g_refused;
        std::cout << (e.type == LogType::Error     ? "error: "
                      : e.type == LogType::Warning ? "warning: "
                                                   : "")
                  << e.message << "\n";
    });
    engine.Boot(0);
    NetworkManager::singleton->GetComponent<RelayTransport>()->serverPort = static_cast<uint16_t>(port);
    runner::ScriptRunner r(engine, std::cout, std::cout, {}, false);
    if (script.empty()) return r.RunTyped(0, "stdin");
    std::ifstream in(script);
    if (!in) return runner::kBadScript;
    return r.Run(in, script);
}
