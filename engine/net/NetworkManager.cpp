/*
 * Runs the peer's network modes, moves clients along with the server's scene, gives connections
 * their player objects and keeps the list of start positions. The session's state lives in
 * NetState, not in the manager: the start methods wire the transport callbacks, raise the flags
 * there and call the notifications, and the callbacks then read or change that same state. A host
 * is a server plus a local connection with id 0 in the same process. Its stop takes the client
 * down before the server, and offlineScene is opened once neither of them is active.
 */
#include "engine/net/NetworkManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/net/NetState.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine::net {

namespace {

NetState& S() { return NetState::Get(); }

// Built on first use and shared by the whole process, so a position can register before a manager
// has woken.
std::vector<Ref<Transform>>& StartList() {
    static std::vector<Ref<Transform>> list;
    return list;
}
// Next round-robin turn. It outlives a call, so the list may have shrunk since it was stored;
// GetStartPosition takes it modulo the current size.
size_t g_startIndex = 0;

// Drops references whose transform is gone. Readers call this first, so that neither the count nor
// an index covers a dead entry.
void Prune() {
    auto& l = StartList();
    l.erase(std::remove_if(l.begin(), l.end(), [](const Ref<Transform>& t) { return !t; }), l.end());
}

}  // namespace

// ---------------------------------------------------------------- life

void NetworkManager::Awake() {
    // A second manager leaves before it sets ownsSingleton_, so its own OnDestroy returns at once
    // and neither stops the running session nor clears the singleton.
    if (singleton && singleton.get() != this) {
        Destroy(gameObject());
        return;
    }
    singleton = this;
    ownsSingleton_ = true;
    if (!transform()->parent()) DontDestroyOnLoad(gameObject());
    Engine& e = Engine::Current();
    // The hooks capture no manager and look the singleton up on every run, so they do nothing
    // after it has been cleared.
    e.AddHook("net.frame", FramePhase::Input, [] {
        if (NetworkManager::singleton) NetFrameStart();
    });
    e.AddHook("net.sync", FramePhase::LateSystems, [] {
        if (NetworkManager::singleton) NetFrameSync();
    });
    S().scenesSeen = e.sceneOpenCount();
}

// Order matters: the session is stopped while the singleton is still set, because CurrentTransport
// and CurrentManager find this object through it.
void NetworkManager::OnDestroy() {
    if (!ownsSingleton_) return;
    if (isNetworkActive()) {
        // Leaving with the process: close the links without loading any scene.
        std::string keep = offlineScene;
        // An empty offlineScene makes GoOffline do nothing; the configured value is put back after
        // the stop.
        offlineScene.clear();
        // StopHost serves a plain server as well: its StopClient step returns at once when no
        // client is active.
        if (S().isHost || S().serverActive) StopHost();
        else StopClient();
        offlineScene = keep;
    }
    singleton = nullptr;
}

// Remembers the first transport found on the object. A null result is not remembered, so a later
// call searches again.
Transport* NetworkManager::ActiveTransport() {
    if (!transport) transport = GetComponent<Transport>();
    return transport.get();
}

// Fills in an empty assetId only, so running it again at each start changes nothing that is
// already named.
void NetworkManager::RegisterPrefabs() {
    auto name = [](GameObject* g) {
        if (auto* id = g ? g->GetComponent<NetworkIdentity>() : nullptr; id && id->assetId.empty())
            id->assetId = g->name;
    };
    name(playerPrefab.get());
    for (const auto& r : spawnPrefabs) name(r.get());
}

// Called by both start methods before the transport is started or connected. The callbacks capture
// nothing and fetch the state and the manager when they fire.
void NetworkManager::WireTransport(Transport* t) {
    RegisterPrefabs();
    t->OnClientConnected = [] {
        S().clientConnected = true;
        if (auto* m = CurrentManager()) m->OnClientConnect();
    };
    // The host is left out here and in the data callback, because its client has no link of its
    // own: it is served in place through connection 0.
    t->OnClientDisconnected = [] {
        if (auto* m = CurrentManager(); m && S().clientActive && !S().isHost) m->OnClientDisconnect();
    };
    t->OnClientDataReceived = [](const uint8_t* d, size_t n, int) {
        if (S().clientActive && !S().isHost) ClientReceive(d, n);
    };
    t->OnServerConnected = [](int id) {
        NetState& s = S();
        NetworkManager* m = CurrentManager();
        // Id 0 belongs to the host's own connection, so a transport may report positive ids only.
        // An id already in the table is ignored, which keeps its existing connection.
        if (!s.serverActive || !m || id <= 0 || s.connections.count(id)) return;
        // The host's own entry is in this count. With maxConnections 2 on a host, the first remote
        // client finds size 1 and is taken; the next finds size 2 and is refused.
        if (static_cast<int>(s.connections.size()) >= m->maxConnections) {
            Debug::Log("Server full: connection " + std::to_string(id) + " refused");
            if (Transport* tr = CurrentTransport()) tr->ServerDisconnect(id);
            return;
        }
        auto& conn = *(s.connections[id] = std::make_unique<NetworkConnection>(id));
        m->OnServerConnect(conn);
        // Tells the new client which scene the server is in. No objects are sent yet: they follow
        // in ServerSetReady, once the client reports ready.
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(Msg::Scene));
        w.WriteString(std::string_view(s.serverScene));
        SendToConnection(conn, w, kReliable);
    };
    t->OnServerDisconnected = [](int id) {
        NetState& s = S();
        auto it = s.connections.find(id);
        // A refused connection was never entered in the table, so its closing ends here without a
        // notification.
        if (it == s.connections.end()) return;
        if (auto* m = CurrentManager()) m->OnServerDisconnect(*it->second);
        s.connections.erase(id);
    };
    t->OnServerDataReceived = [](int id, const uint8_t* d, size_t n, int) {
        if (NetworkConnection* c = NetworkServer::connection(id); c && !c->isLocal()) ServerReceive(*c, d, n);
    };
}

bool NetworkManager::isNetworkActive() const { return S().serverActive || S().clientActive; }

// ---------------------------------------------------------------- modes

void NetworkManager::StartServer() {
    NetState& s = S();
    // Each failed check leaves serverActive false, which is how StartHost learns that the start
    // did not succeed.
    if (s.serverActive) return Debug::LogWarning("Server already started.");
    Transport* t = ActiveTransport();
    if (!t) return Debug::LogError("No transport on the network manager");
    WireTransport(t);
    s.ResetServer();
    if (!t->ServerStart()) return Debug::LogError("The transport could not start a server");
    s.serverActive = true;
    Scene* active = SceneManager::GetActiveScene();
    s.serverScene = active ? active->name() : std::string();
    OnStartServer();
    // If the online scene is already open it is not loaded again, and its objects are prepared
    // where they stand.
    if (!onlineScene.empty() && onlineScene != s.serverScene) ServerChangeScene(onlineScene);
    else PrepareSceneObjects();
}

// Starts the server first and then adds the client on top. ResetClient has to run before the flags
// are raised, because it clears them all, isHost included.
void NetworkManager::StartHost() {
    NetState& s = S();
    if (s.serverActive || s.clientActive) return Debug::LogWarning("Server or client already started.");
    StartServer();
    if (!s.serverActive) return;
    s.ResetClient();
    s.clientActive = s.clientConnected = s.isHost = true;
    // When StartServer began to load onlineScene, the client half is loading too, and the block at
    // the end does not make it ready yet.
    s.clientLoading = s.serverLoading;
    auto& local = *(s.connections[0] = std::make_unique<NetworkConnection>(0));
    // The host's client shares the objects its server spawned before it existed.
    for (NetworkIdentity* id : NetworkServer::spawned()) {
        // Spawn skipped the client notifications for these objects because isHost was still false,
        // so they are given here.
        NetState::F(*id).isClient = true;
        for (NetworkBehaviour* b : id->behaviours()) b->OnStartClient();
    }
    OnStartHost();
    OnStartClient();
    OnServerConnect(local);
    if (!s.serverLoading) {
        s.clientReady = true;
        ServerSetReady(local);
    }
}

void NetworkManager::StartClient() {
    NetState& s = S();
    if (s.serverActive || s.clientActive) return Debug::LogWarning("Server or client already started.");
    Transport* t = ActiveTransport();
    if (!t) return Debug::LogError("No transport on the network manager");
    WireTransport(t);
    s.ResetClient();
    // Raised before ClientConnect, because the transport callbacks ignore data and disconnects
    // while clientActive is false.
    s.clientActive = true;
    OnStartClient();
    if (!t->ClientConnect(networkAddress)) {
        Debug::LogError("The transport could not connect to " + networkAddress);
        // A failed connect takes the same path as a lost link, so OnStartClient is followed by
        // OnStopClient and the peer goes to its offline scene.
        OnClientDisconnect();
    }
}

void NetworkManager::StopServer() {
    NetState& s = S();
    if (!s.serverActive) return;
    if (Transport* t = ActiveTransport()) {
        for (auto& [id, conn] : s.connections)
            if (!conn->isLocal()) t->ServerDisconnect(id);
        t->ServerStop();
    }
    // Has to come before ResetServer, which empties the table that spawned() reads.
    for (NetworkIdentity* id : NetworkServer::spawned())
        for (NetworkBehaviour* b : id->behaviours()) b->OnStopServer();
    OnStopServer();
    s.ResetServer();
    // With a client still active the scene is kept; StopHost avoids that case by stopping the
    // client first.
    if (!s.clientActive) GoOffline();
}

void NetworkManager::StopClient() {
    NetState& s = S();
    if (!s.clientActive) return;
    // Read before ResetClient clears isHost; it decides below whether a link is closed or
    // connection 0 is removed.
    const bool host = s.isHost;
    if (!host)
        if (Transport* t = ActiveTransport()) t->ClientDisconnect();
    s.ResetClient();
    OnStopClient();
    if (host) s.connections.erase(0);
    // On a host the server is still active here, so the offline scene is left to the StopServer
    // call that follows in StopHost.
    if (!s.serverActive) GoOffline();
}

void NetworkManager::StopHost() {
    OnStopHost();
    StopClient();
    StopServer();
}

// On a server without a client this does nothing, since StopClient returns when no client is
// active.
void NetworkManager::DisconectPlayers() {
    if (NetworkServer::active() && NetworkClient::active()) StopHost();
    else StopClient();
}

void NetworkManager::OnClientDisconnect() { StopClient(); }

// Does nothing when no offline scene is set or when that scene is already the active one.
void NetworkManager::GoOffline() {
    Scene* active = SceneManager::GetActiveScene();
    if (!offlineScene.empty() && (!active || active->name() != offlineScene)) SceneManager::LoadScene(offlineScene);
}

// Resets everything tied to the old scene before loading the new one. Connections stay, but lose
// their ready state, player and owned objects, and have to become ready again. Net ids go on
// counting: if the old scene ended at 12, the next spawn gets 13.
void NetworkManager::ServerChangeScene(const std::string& sceneName) {
    NetState& s = S();
    if (!s.serverActive) return Debug::LogError("ServerChangeScene called without an active server.");
    if (SceneManager::GetBuildIndexByName(sceneName) < 0)
        return Debug::LogError("ServerChangeScene: no scene \"" + sceneName + "\"");
    s.serverLoading = true;
    s.serverScene = sceneName;
    // With the table empty, ServerForget finds no entry for the old scene's objects and sends no
    // destroy messages; clients are sent the new scene's name instead.
    s.serverSpawned.clear();
    g_startIndex = 0;
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Msg::Scene));
    w.WriteString(std::string_view(sceneName));
    for (auto& [id, conn] : s.connections) {
        conn->isReady = conn->wantsReady = false;
        conn->identity = nullptr;
        conn->owned.clear();
        if (!conn->isLocal()) SendToConnection(*conn, w, kReliable);
    }
    // The local client gets no scene message, so its loading state is set directly.
    if (s.isHost) {
        s.clientReady = false;
        s.clientLoading = true;
        s.localPlayer = nullptr;
    }
    SceneManager::LoadScene(sceneName);
}

// ---------------------------------------------------------------- players

void NetworkManager::OnServerDisconnect(NetworkConnection& conn) {
    // Copy: each destroy edits the owner's set.
    std::set<uint32_t> owned = conn.owned;
    for (uint32_t netId : owned)
        if (NetworkIdentity* id = NetworkServer::FindSpawned(netId)) {
            // Tells the clients at once and takes the object out of the table, so a further
            // ServerForget for it returns without sending again.
            ServerForget(*id);
            Destroy(id->gameObject());
        }
    conn.owned.clear();
    conn.identity = nullptr;
}

void NetworkManager::OnServerAddPlayer(NetworkConnection& conn) {
    GameObject* tmpl = playerPrefab.get();
    if (!tmpl) return;
    Transform* start = GetStartPosition();
    GameObject* player = start ? Instantiate(tmpl, start->position(), start->rotation()) : Instantiate(tmpl);
    if (!player) return;
    auto* id = player->GetComponent<NetworkIdentity>();
    if (!id) {
        Debug::LogError("The player template has no NetworkIdentity");
        Destroy(player);
        return;
    }
    // Set before Spawn, which compares it with the new object to choose the local player and to
    // mark the player in the spawn message.
    conn.identity = id;
    NetworkServer::Spawn(player, &conn);
}

GameObject* NetworkManager::FindPrefab(const std::string& assetId) const {
    // Without this check an empty id would match a template that has no identity, since idOf
    // returns an empty string for it.
    if (assetId.empty()) return nullptr;
    auto idOf = [](GameObject* g) -> std::string {
        auto* id = g ? g->GetComponent<NetworkIdentity>() : nullptr;
        return id ? id->assetId : std::string();
    };
    // The player template is tried first, then the list in order; with duplicate ids the first
    // match wins.
    if (GameObject* p = playerPrefab.get(); p && idOf(p) == assetId) return p;
    for (const auto& r : spawnPrefabs)
        if (GameObject* p = r.get(); p && idOf(p) == assetId) return p;
    return nullptr;
}

// ---------------------------------------------------------------- start positions

void NetworkManager::RegisterStartPosition(Transform* t) {
    Prune();
    if (t) StartList().push_back(t);
}

// Also clears out dead references. A transform that was not registered is simply not found.
void NetworkManager::UnRegisterStartPosition(Transform* t) {
    auto& l = StartList();
    l.erase(std::remove_if(l.begin(), l.end(), [t](const Ref<Transform>& r) { return !r || r.get() == t; }), l.end());
}

// The reference is to the shared list itself, so later registrations and removals show through it.
const std::vector<Ref<Transform>>& NetworkManager::startPositions() {
    Prune();
    return StartList();
}

Transform* NetworkManager::GetStartPosition() {
    const auto& l = startPositions();
    if (l.empty()) return nullptr;
    if (playerSpawnMethod == PlayerSpawnMethod::Random)
        return l[static_cast<size_t>(Random::Range(0, static_cast<int>(l.size())))].get();
    // With three positions the turns go 0, 1, 2, 0. If the stored index is 2 and one position has
    // gone since, 2 % 2 gives 0 and the index stays in range.
    Transform* t = l[g_startIndex % l.size()].get();
    g_startIndex = (g_startIndex + 1) % l.size();
    return t;
}

// Counted after dead entries are dropped: when the position registered first is destroyed, the
// second becomes the first.
Transform* NetworkManager::GetFirstStartPosition() { return startPositions().at(0).get(); }
Transform* NetworkManager::GetSecondStartPosition() { return startPositions().at(1).get(); }

}  // namespace engine::net
