/*
 * Builds three scenes in code and logs what the network calls do, so that a test or a peer process
 * can follow a session through its log lines. BuildList hands the scene table to an engine;
 * BuildBoot then sets up a manager that names the other scenes by string, and BuildArena places
 * the shared board and the start points. Each remote method of Scoreboard and Pawn first offers
 * its call to the network and runs its own body only if that returns false. The player template is
 * shared state that BuildList clears and BuildBoot fills, so BuildList has to run first.
 */
#pragma once
// A small networked scene for the networking library's tests and its example peer program:
// "NetBoot" holds the network manager, "NetArena" a scene object (a scoreboard) and two start
// positions, "NetYard" a second scene to move to. Each connection's player is a "Pawn".
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/NetworkStartPosition.hpp"

namespace nettest {

using namespace engine;
using namespace engine::net;

/// The scene's scoreboard: a synchronised title with a hook, a score, a free-for-all poke.
class Scoreboard : public NetworkBehaviour {
public:
    ENGINE_COMPONENT(Scoreboard)
    std::string title = "none";
    int32_t score = 0;

    // The table is a function-local static, built at the first call and shared by every
    // Scoreboard. Title is registered with a hook and score without one, so of the two only title
    // names a method to call on a change.
    const NetClass& NetDescription() const override {
        static const NetClass cls = NetClass::Of<Scoreboard>("Scoreboard")
                                        .Var(&Scoreboard::title, &Scoreboard::OnTitle)
                                        .Var(&Scoreboard::score)
                                        .Command<&Scoreboard::CmdPoke>("CmdPoke", NoAuthority)
                                        .Command<&Scoreboard::CmdOwnedOnly>("CmdOwnedOnly")
                                        .Rpc<&Scoreboard::RpcAnnounce>("RpcAnnounce");
        return cls;
    }
    void OnTitle(std::string oldValue, std::string newValue) {
        Debug::Log("hook title " + oldValue + " -> " + newValue);
    }
    // The guard passes on the same argument the method was given. Past it, by is added as it
    // comes, so a negative value lowers the score: from 5, a poke of -2 leaves 3.
    void CmdPoke(int32_t by) {
        if (Command<&Scoreboard::CmdPoke>(by)) return;
        score += by;
        Debug::Log("poke " + std::to_string(by) + " from connection " + std::to_string(commandSender()->connectionId));
    }
    void CmdOwnedOnly() {
        if (Command<&Scoreboard::CmdOwnedOnly>()) return;
        Debug::Log("owned-only ran");
    }
    void RpcAnnounce(std::string text) {
        if (ClientRpc<&Scoreboard::RpcAnnounce>(text)) return;
        Debug::Log("announce " + text);
    }
};

/// A connection's player: a name set through its owner's command, a ping-pong of calls.
class Pawn : public NetworkBehaviour {
public:
    ENGINE_COMPONENT(Pawn)
    std::string playerName;
    bool isReady = false;

    const NetClass& NetDescription() const override {
        static const NetClass cls = NetClass::Of<Pawn>("Pawn")
                                        .Var(&Pawn::playerName, &Pawn::OnName)
                                        .Var(&Pawn::isReady)
                                        .Command<&Pawn::CmdSetName>("CmdSetName")
                                        .Command<&Pawn::CmdFail>("CmdFail")
                                        .Rpc<&Pawn::RpcSay>("RpcSay")
                                        .Target<&Pawn::TargetWelcome>("TargetWelcome");
        return cls;
    }
    // The suffix comes from hasAuthority, so the same new name logs differently on the owner's
    // side and elsewhere.
    void OnName(std::string, std::string newValue) {
        Debug::Log("hook name " + newValue + (hasAuthority() ? " (own)" : " (remote)"));
    }
    void OnStartLocalPlayer() override { Debug::Log("local player " + std::to_string(netId())); }
    // Past the guard, the name is stored before the two calls go out. For "Ann" the texts passed
    // on are "Ann joined" and "welcome Ann", which the receiving bodies log after "say " and
    // "target ".
    void CmdSetName(std::string name) {
        if (Command<&Pawn::CmdSetName>(name)) return;
        playerName = name;
        RpcSay(name + " joined");
        TargetWelcome("welcome " + name);
    }
    // The throw lies behind the guard, so a call that is handed to the network does not throw
    // here.
    void CmdFail() {
        if (Command<&Pawn::CmdFail>()) return;
        throw std::runtime_error("boom");
    }
    void RpcSay(std::string text) {
        if (ClientRpc<&Pawn::RpcSay>(text)) return;
        Debug::Log("say " + text);
    }
    void TargetWelcome(std::string text) {
        if (TargetRpc<&Pawn::TargetWelcome>(text)) return;
        Debug::Log("target " + text);
    }
};

// Returns a reference to the pointer, so callers can assign through it. As the function is inline,
// all translation units of a program share the one static.
inline GameObject*& PawnTemplate() {
    static GameObject* t = nullptr;
    return t;
}

/// The manager with its transport (of type T) on the boot scene's one object.
template <class T>
void BuildBoot(Scene&) {
    GameObject* go = GameObject::Create("NetworkManager");
    go->AddComponent<T>();
    auto* m = go->AddComponent<NetworkManager>();
    m->onlineScene = "NetArena";
    m->offlineScene = "NetBoot";
    m->maxConnections = 2;
    m->playerSpawnMethod = PlayerSpawnMethod::RoundRobin;
    // This scene is also the offline scene and may be built again; the check then reuses the
    // existing template.
    if (!PawnTemplate()) {
        PawnTemplate() = GameObject::CreateTemplate("Pawn");
        PawnTemplate()->AddComponent<NetworkIdentity>();
        PawnTemplate()->AddComponent<Pawn>();
    }
    m->playerPrefab = PawnTemplate();
}

inline void BuildArena(Scene&) {
    GameObject* board = GameObject::Create("Scoreboard");
    board->AddComponent<NetworkIdentity>();
    board->AddComponent<Scoreboard>();
    for (int i = 0; i < 2; ++i) {
        GameObject* s = GameObject::Create("Start" + std::to_string(i + 1));
        // Places the starts at x = 10 and x = 20, one for each of the two connections the manager
        // allows.
        s->transform()->SetPosition({10.f * static_cast<float>(i + 1), 0, 0});
        s->AddComponent<NetworkStartPosition>();
    }
}

inline void BuildYard(Scene&) {
    GameObject* s = GameObject::Create("YardStart");
    s->transform()->SetPosition({0, 0, 50});
    s->AddComponent<NetworkStartPosition>();
}

// The names here must match those BuildBoot gives the manager. Without the reset, BuildBoot would
// find a non-null pointer and give a new engine's manager the earlier template.
template <class T>
std::vector<SceneInfo> BuildList() {
    PawnTemplate() = nullptr;  // templates belong to one engine
    return {{"NetBoot", BuildBoot<T>}, {"NetArena", BuildArena}, {"NetYard", BuildYard}};
}

// Searches anew at each call, so a vector kept from before does not gain pawns that join later.
inline std::vector<Pawn*> Pawns() { return FindObjectsOfType<Pawn>(); }

}  // namespace nettest
