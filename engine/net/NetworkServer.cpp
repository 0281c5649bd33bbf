/*
 * Holds the shared network state and the server's side of spawning, calls and variable updates.
 * Spawn enters an object in the table and sends it to ready connections; ServerSetReady sends a
 * newly ready connection what is already there; NetFrameSync then sends the changes. Incoming
 * calls of both sides meet in ReceiveCall, where a sender means the server side and null means the
 * client side. The host's own connection takes no spawn or variable messages, because its client
 * uses the server's objects directly.
 */
#include "engine/net/NetworkServer.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetState.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/Transport.hpp"

namespace engine::net {

NetState& NetState::Get() {
    static NetState s;
    return s;
}

// Frees the connections and forgets the spawned objects without destroying them. Numbering
// restarts at 1 because Spawn reads a net id of 0 as not yet spawned.
void NetState::ResetServer() {
    serverActive = serverLoading = false;
    serverScene.clear();
    connections.clear();
    serverSpawned.clear();
    nextNetId = 1;
    currentSender = nullptr;
}

// Leaves the connection table alone, so a stopping host removes connection 0 itself.
void NetState::ResetClient() {
    clientActive = clientConnected = clientReady = clientLoading = isHost = false;
    clientSpawned.clear();
    sceneObjects.clear();
    localPlayer = nullptr;
}

namespace {

NetState& S() { return NetState::Get(); }

std::string Name(const NetworkIdentity* id) {
    return "object " + std::to_string(id->netId()) + " (" + id->gameObject()->name + ")";
}

// The full state of every networked component of an object: count, then (size, state) each.
void WriteInitialState(NetworkIdentity& id, NetWriter& w) {
    // The count goes out as one byte and each size as two, so an object may have at most 255
    // networked components and each may write at most 65535 bytes.
    const auto& bs = id.behaviours();
    w.WriteByte(static_cast<uint8_t>(bs.size()));
    for (NetworkBehaviour* b : bs) {
        size_t at = w.size();
        // The size is known only after the component has written, so a placeholder is patched
        // afterwards. With the placeholder at 1 and 6 bytes of state the writer ends at 9, and 9 -
        // 1 - 2 gives 6.
        w.WriteUInt16(0);
        b->OnSerialize(w, true);
        w.PatchUInt16(at, static_cast<uint16_t>(w.size() - at - 2));
    }
}

// The owner and player flags depend on the receiver, while the state bytes are passed in
// ready-made, so that Spawn serializes an object once for all connections.
void WriteSpawn(NetworkIdentity& id, const NetworkConnection& to, const std::vector<uint8_t>& state, NetWriter& w) {
    w.WriteByte(static_cast<uint8_t>(Msg::Spawn));
    w.WriteUInt32(id.netId());
    const bool owner = id.ownerConnectionId() == to.connectionId;
    const bool player = owner && to.identity.get() == &id;
    // Bit 1 means the receiver owns the object, bit 2 that it is its player. A player's own client
    // gets 3, another client gets 0. A server-owned object has owner -1, which matches no
    // connection.
    w.WriteByte(static_cast<uint8_t>((owner ? 1 : 0) | (player ? 2 : 0)));
    w.WriteUInt32(id.sceneId);
    // A scene object is identified by its sceneId and sends an empty name; a spawned instance
    // sends sceneId 0 and the name of its template.
    w.WriteString(std::string_view(id.sceneId ? std::string() : id.assetId));
    w.WriteVector3(id.transform()->position());
    w.WriteQuaternion(id.transform()->rotation());
    w.WriteBytes(state.data(), state.size());
}

void SendSpawn(NetworkIdentity& id, NetworkConnection& to, const std::vector<uint8_t>& state) {
    NetWriter w;
    WriteSpawn(id, to, state, w);
    SendToConnection(to, w, kReliable);
}

}  // namespace

Transport* CurrentTransport() {
    NetworkManager* m = NetworkManager::singleton.get();
    return m ? m->ActiveTransport() : nullptr;
}

NetworkManager* CurrentManager() { return NetworkManager::singleton.get(); }

// ---------------------------------------------------------------- facade

bool NetworkServer::active() { return S().serverActive; }
const std::map<int, std::unique_ptr<NetworkConnection>>& NetworkServer::connections() { return S().connections; }

NetworkConnection* NetworkServer::connection(int id) {
    auto it = S().connections.find(id);
    return it == S().connections.end() ? nullptr : it->second.get();
}

NetworkIdentity* NetworkServer::FindSpawned(uint32_t netId) {
    auto it = S().serverSpawned.find(netId);
    return it == S().serverSpawned.end() ? nullptr : it->second.get();
}

// Returns a separate list without dead references, so callers can run handlers that add to or
// remove from the table while they loop.
std::vector<NetworkIdentity*> NetworkServer::spawned() {
    std::vector<NetworkIdentity*> out;
    for (auto& [id, ref] : S().serverSpawned)
        if (auto* i = ref.get()) out.push_back(i);
    return out;
}

bool NetworkClient::active() { return S().clientActive; }
bool NetworkClient::isConnected() { return S().clientConnected; }
bool NetworkClient::ready() { return S().clientReady; }
bool NetworkClient::isHost() { return S().isHost; }
NetworkIdentity* NetworkClient::localPlayer() { return S().localPlayer.get(); }

NetworkIdentity* NetworkClient::FindSpawned(uint32_t netId) {
    // On a host the client looks in the server's table, because both halves share the same
    // objects.
    auto& table = S().isHost ? S().serverSpawned : S().clientSpawned;
    auto it = table.find(netId);
    return it == table.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- spawning

bool NetworkServer::Spawn(GameObject* go, NetworkConnection* owner) {
    NetState& s = S();
    if (!s.serverActive) {
        Debug::LogError("Spawn: the server is not active");
        return false;
    }
    auto* id = go ? go->GetComponent<NetworkIdentity>() : nullptr;
    if (!id) {
        Debug::LogError("Spawn: " + (go ? go->name : std::string("(none)")) + " has no NetworkIdentity");
        return false;
    }
    // Spawning an object again counts as success and changes nothing, not even its owner.
    if (NetState::F(*id).netId != 0) return true;
    // An object outside the scene numbering has to name a registered template, as its asset id is
    // all a client is given to make it from.
    if (!id->sceneId && !CurrentManager()->FindPrefab(id->assetId)) {
        Debug::LogError("Spawn: " + go->name + " was not made from a registered template");
        return false;
    }
    NetState::F(*id).netId = s.nextNetId++;
    NetState::F(*id).isServer = true;
    NetState::F(*id).ownerConnection = owner ? owner->connectionId : -1;
    if (owner) owner->owned.insert(NetState::F(*id).netId);
    s.serverSpawned[NetState::F(*id).netId] = id;
    const auto& bs = id->behaviours();
    for (NetworkBehaviour* b : bs) b->MarkSent();
    for (NetworkBehaviour* b : bs) b->OnStartServer();
    if (s.isHost) {
        // The flags are set before the notifications, so handlers already see the object's role.
        // They run in a fixed order: client, then authority, then local player.
        NetState::F(*id).isClient = true;
        NetState::F(*id).isOwned = owner && owner->isLocal();
        NetState::F(*id).isLocalPlayer = NetState::F(*id).isOwned && owner->identity.get() == id;
        if (NetState::F(*id).isLocalPlayer) s.localPlayer = id;
        for (NetworkBehaviour* b : bs) b->OnStartClient();
        if (NetState::F(*id).isOwned)
            for (NetworkBehaviour* b : bs) b->OnStartAuthority();
        if (NetState::F(*id).isLocalPlayer)
            for (NetworkBehaviour* b : bs) b->OnStartLocalPlayer();
    }
    // Written after the start handlers, so values they set are part of the spawn message.
    NetWriter state;
    WriteInitialState(*id, state);
    // Connections that are not ready yet are passed over; they receive the object from
    // ServerSetReady.
    for (auto& [cid, conn] : s.connections)
        if (!conn->isLocal() && conn->isReady) SendSpawn(*id, *conn, state.bytes());
    return true;
}

void NetworkServer::Destroy(GameObject* go) {
    // The identity's OnDestroy tells the clients, so that a plain Destroy of a spawned object does too.
    if (go) engine::Destroy(go);
}

// Takes an object off the network without destroying it: out of the table and the owners' sets, a
// destroy message to ready clients, then OnStopServer.
void ServerForget(NetworkIdentity& id) {
    NetState& s = S();
    const uint32_t netId = id.netId();
    auto it = s.serverSpawned.find(netId);
    // Makes repeated calls harmless, and leaves the entry alone if the id now belongs to another
    // object.
    if (it == s.serverSpawned.end() || it->second.get() != &id) return;
    s.serverSpawned.erase(it);
    NetWriter w;
    w.WriteByte(static_cast<uint8_t>(Msg::Destroy));
    w.WriteUInt32(netId);
    for (auto& [cid, conn] : s.connections) {
        conn->owned.erase(netId);
        if (!conn->isLocal() && conn->isReady) SendToConnection(*conn, w, kReliable);
    }
    for (NetworkBehaviour* b : id.behaviours()) b->OnStopServer();
}

void NetworkServer::Disconnect(int connectionId) {
    NetState& s = S();
    auto it = s.connections.find(connectionId);
    if (it == s.connections.end()) return;
    NetworkConnection& conn = *it->second;
    // Runs while the connection is still in the table, so the manager can read its player and
    // owned objects.
    if (NetworkManager* m = CurrentManager()) m->OnServerDisconnect(conn);
    if (!conn.isLocal())
        if (Transport* t = CurrentTransport()) t->ServerDisconnect(connectionId);
    // Erased by key: if the transport reported the close during the call above, its callback has
    // removed the entry already and this does nothing.
    s.connections.erase(connectionId);
}

// Brings a connection into the game: first the existing objects, then its player. A repeated ready
// message is ignored, so nothing is sent twice.
void ServerSetReady(NetworkConnection& conn) {
    NetState& s = S();
    if (conn.isReady) return;
    // While a scene loads there are no objects to send yet, so the wish is only noted in
    // wantsReady.
    if (s.serverLoading) {
        conn.wantsReady = true;
        return;
    }
    // Set before the player is made, because Spawn sends to ready connections only and the client
    // would otherwise miss its own player.
    conn.isReady = true;
    conn.wantsReady = false;
    if (!conn.isLocal())
        for (auto& [netId, ref] : s.serverSpawned)
            if (NetworkIdentity* id = ref.get()) {
                NetWriter state;
                WriteInitialState(*id, state);
                SendSpawn(*id, conn, state.bytes());
            }
    NetworkManager* m = CurrentManager();
    // The player is added after the loop, so it reaches this client once, through Spawn. A
    // connection that already has an identity gets no second one.
    if (m && m->autoCreatePlayer && m->playerPrefab && !conn.identity) m->OnServerAddPlayer(conn);
}

// ---------------------------------------------------------------- sending

void SendToConnection(NetworkConnection& conn, const NetWriter& msg, int channel) {
    if (conn.isLocal()) {
        // The host's own client shares the server's objects: only calls need handling in place.
        NetReader r(msg.bytes());
        auto kind = static_cast<Msg>(r.ReadByte());
        // The call runs in place, before this function returns. The null sender makes ReceiveCall
        // treat it as arriving on a client.
        if (kind == Msg::Rpc || kind == Msg::Target) ReceiveCall(kind, r, nullptr);
        return;
    }
    if (Transport* t = CurrentTransport()) t->ServerSend(conn.connectionId, msg.bytes().data(), msg.size(), channel);
}

void SendToServer(const NetWriter& msg, int channel) {
    NetState& s = S();
    if (s.isHost) {
        NetworkConnection* local = NetworkServer::connection(0);
        // On a host the message takes the same path and checks as one from a remote client, and
        // its handler has finished when this returns.
        if (local) ServerReceive(*local, msg.bytes().data(), msg.size());
        return;
    }
    if (Transport* t = CurrentTransport()) t->ClientSend(msg.bytes().data(), msg.size(), channel);
}

// ---------------------------------------------------------------- receiving

namespace {

// A message this peer will not take: a server names the connection that sent it, whose log
// lines it keeps within bounds; a client logs it as it is.
void Drop(NetworkConnection* sender, const std::string& why, LogType type = LogType::Warning) {
    if (sender) return NetworkServer::Refuse(*sender, why, type);
    Debug::LogAs(type, why);
}

}  // namespace

// Resolves object, component and call in turn, checks that the call may run here and for this
// sender, then invokes it. A failed step drops the call with a reason.
void ReceiveCall(Msg kind, NetReader& r, NetworkConnection* sender) {
    NetState& s = S();
    const uint32_t netId = r.ReadUInt32();
    const uint8_t comp = r.ReadByte();
    const uint8_t index = r.ReadByte();
    if (r.failed()) return Drop(sender, "Dropped a call message: " + r.error());
    const bool serverSide = sender != nullptr;
    NetworkIdentity* id = serverSide ? NetworkServer::FindSpawned(netId) : NetworkClient::FindSpawned(netId);
    if (!id) return Drop(sender, "Dropped a call to unknown object " + std::to_string(netId));
    const auto& bs = id->behaviours();
    // Both indices come from the message, so they are checked before use: with two components, 0
    // and 1 are accepted and 2 is dropped.
    if (comp >= bs.size())
        return Drop(sender, "Dropped a call to component " + std::to_string(comp) + " of " + Name(id));
    NetworkBehaviour& b = *bs[comp];
    const NetClass& cls = b.NetDescription();
    if (index >= cls.calls.size())
        return Drop(sender,
                    "Dropped unknown call " + std::to_string(index) + " of " + cls.className + " on " + Name(id));
    const detail::CallEntry& e = cls.calls[index];
    // The kind in the message has to agree with the declared kind, so a command cannot be run by
    // sending it as an RPC.
    const CallKind want = kind == Msg::Command ? CallKind::Command
                          : kind == Msg::Rpc   ? CallKind::ClientRpc
                                               : CallKind::TargetRpc;
    if (e.kind != want) return Drop(sender, "Dropped " + e.name + " on " + Name(id) + ": sent as another kind of call");
    // One guard for every call: a command runs only on a server, an RPC only on a client.
    if (e.kind == CallKind::Command && (!serverSide || !s.serverActive))
        return Drop(sender, "Command " + e.name + " called on client.", LogType::Error);
    if (e.kind != CallKind::Command && (serverSide || !s.clientActive))
        return Drop(sender,
                    std::string(e.kind == CallKind::TargetRpc ? "TargetRPC " : "RPC ") + e.name + " called on server.",
                    LogType::Error);
    // A server-owned object has owner -1, so no client can run a command on it unless that command
    // waives the authority requirement.
    if (e.kind == CallKind::Command && e.options.requiresAuthority && id->ownerConnectionId() != sender->connectionId)
        return Drop(sender, "Command " + e.name + " refused: " + sender->Describe() + " does not own " + Name(id));
    // Calls can nest on a host: a command handler may send an RPC that runs in place with a null
    // sender. Restoring the saved value gives the rest of the command its own sender back.
    NetworkConnection* savedSender = s.currentSender;
    s.currentSender = sender;
    bool ok = false;
    std::string failure;
    // Exceptions are caught and kept as text, so currentSender is put back whatever the handler
    // throws.
    try {
        ok = e.invoke(b, r);
    } catch (const std::exception& ex) {
        failure = std::string(": its handler failed: ") + ex.what();
    } catch (...) {
        failure = ": its handler failed";
    }
    s.currentSender = savedSender;
    if (!failure.empty()) return Drop(sender, "Dropped " + e.name + " on " + Name(id) + failure, LogType::Error);
    if (!ok) Drop(sender, "Dropped " + e.name + " on " + Name(id) + ": " + r.error());
}

void ServerReceive(NetworkConnection& conn, const uint8_t* data, size_t size) {
    // A handler may end the connection (or the server) itself: afterwards it is found anew.
    const int connectionId = conn.connectionId;
    NetReader r(data, size);
    auto kind = static_cast<Msg>(r.ReadByte());
    // A message too short to hold its kind is ignored without a log line and without counting as a
    // refusal.
    if (r.failed()) return;
    switch (kind) {
        case Msg::Ready:
            if (!r.atEnd())
                NetworkServer::Refuse(conn, "Dropped a ready message from " + conn.Describe() + ": bytes left");
            else ServerSetReady(conn);
            break;
        case Msg::Command:
        // RPC kinds are passed on although a client may not send them: with a sender present,
        // ReceiveCall refuses them and names the call in the log.
        case Msg::Rpc:
        case Msg::Target:
            ReceiveCall(kind, r, &conn);
            break;
        default:
            NetworkServer::Refuse(conn, "Dropped a message of kind " + std::to_string(static_cast<int>(kind)) +
                                            " from " + conn.Describe());
    }
    ServerDropIfRefusedTooMany(connectionId);
}

void NetFrameSync() {
    NetState& s = S();
    // The destructor flushes the transport on every way out, so the early return on a client or
    // during loading still sends what was queued.
    struct FlushAtEnd {
        ~FlushAtEnd() {
            if (Transport* t = CurrentTransport()) t->Flush();
        }
    } flush;
    // Comes before the loading check, so left-out refusals are reported during a scene change as
    // well.
    if (s.serverActive) ServerReportLeftOutRefusals();
    if (!s.serverActive || s.serverLoading) return;
    std::vector<NetworkIdentity*> ids = NetworkServer::spawned();
    for (NetworkIdentity* id : ids) {
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(Msg::Vars));
        w.WriteUInt32(id->netId());
        const size_t header = w.size();
        for (NetworkBehaviour* b : id->behaviours()) {
            if (!b->CollectDirty()) continue;
            // Unchanged components are skipped, so each block carries its component's index; its
            // place in the message would not identify it.
            w.WriteByte(b->componentIndex);
            size_t at = w.size();
            w.WriteUInt16(0);
            b->OnSerialize(w, false);
            w.PatchUInt16(at, static_cast<uint16_t>(w.size() - at - 2));
            if (s.isHost) b->RunHostHooks();
            // Marked even when no client is ready. Nothing is lost, because a connection that
            // becomes ready later gets the full current state.
            b->MarkSent();
        }
        // Nothing was written after the header, so no component had changed and no message is
        // sent.
        if (w.size() == header) continue;
        for (auto& [cid, conn] : s.connections)
            if (!conn->isLocal() && conn->isReady) SendToConnection(*conn, w, kReliable);
    }
}

}  // namespace engine::net
