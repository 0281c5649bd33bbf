/*
 * Applies the server's messages to a client's objects and, for servers and hosts too, finishes a
 * scene change once the new scene is open. ClientReceive picks a handler by the first byte, and
 * the handlers share the tables in NetState. Scene objects wait in sceneObjects until their spawn
 * message moves them to clientSpawned, where state changes and destroys look them up by net id. A
 * scene message empties both tables; NetFrameStart then refills the waiting one and reports the
 * client ready, in that order, so that spawns find their objects.
 */
#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetState.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine::net {

namespace {

NetState& S() { return NetState::Get(); }

// The flags are set before any callback, so every component can already ask about ownership. Each
// pass covers all components before the next starts: OnStartClient, then OnStartAuthority, then
// OnStartLocalPlayer.
void StartOnClient(NetworkIdentity& id, bool owner, bool player) {
    NetState& s = S();
    NetState::F(id).isClient = true;
    NetState::F(id).isOwned = owner;
    NetState::F(id).isLocalPlayer = player;
    if (player) s.localPlayer = &id;
    const auto& bs = id.behaviours();
    for (NetworkBehaviour* b : bs) b->OnStartClient();
    if (owner)
        for (NetworkBehaviour* b : bs) b->OnStartAuthority();
    if (player)
        for (NetworkBehaviour* b : bs) b->OnStartLocalPlayer();
}

// Reads every component's full state; false (with the reader failed) leaves the caller to drop it.
bool ReadInitialState(NetworkIdentity& id, NetReader& r) {
    const uint8_t count = r.ReadByte();
    const auto& bs = id.behaviours();
    // The loop below indexes bs by the sender's count, so a mismatch has to fail the reader before
    // it starts.
    if (r.ok() && count != bs.size())
        r.Fail("the object has " + std::to_string(bs.size()) + " networked components, not " + std::to_string(count));
    for (size_t i = 0; i < count && r.ok(); ++i) {
        // Each component reads from its own length-prefixed slice and cannot run into its
        // neighbour's bytes. A slice's failure stays in the slice until it is copied to r below.
        NetReader part = r.Sub(r.ReadUInt16());
        if (r.failed()) break;
        bs[i]->OnDeserialize(part, true);
        if (part.ok() && !part.atEnd()) part.Fail("bytes left after the state");
        if (part.failed()) r.Fail(std::string(bs[i]->NetDescription().className) + ": " + part.error());
    }
    return r.ok() && r.atEnd();
}

void OnSpawn(NetReader& r) {
    NetState& s = S();
    const uint32_t netId = r.ReadUInt32();
    const uint8_t flags = r.ReadByte();
    const uint32_t sceneId = r.ReadUInt32();
    const std::string assetId = r.ReadString();
    const Vector3 pos = r.ReadVector3();
    const Quaternion rot = r.ReadQuaternion();
    // Flags use two bits, 1 for owner and 2 for local player: 3 means both, and 4 or more is
    // refused.
    if (r.failed() || netId == 0 || flags > 3) {
        Debug::LogWarning("Dropped a spawn message: " + (r.failed() ? r.error() : std::string("bad net id or flags")));
        return;
    }
    if (s.clientSpawned.count(netId)) {
        Debug::LogWarning("Dropped a second spawn of object " + std::to_string(netId));
        return;
    }
    NetworkIdentity* id = nullptr;
    bool made = false;
    // A scene id of 0 means the object is made from a registered template; any other value names
    // an object already waiting in this client's scene.
    if (sceneId) {
        auto it = s.sceneObjects.find(sceneId);
        id = it == s.sceneObjects.end() ? nullptr : it->second.get();
        if (!id) {
            Debug::LogWarning("Dropped the spawn of unknown scene object " + std::to_string(sceneId));
            return;
        }
    } else {
        NetworkManager* m = CurrentManager();
        GameObject* tmpl = m ? m->FindPrefab(assetId) : nullptr;
        if (!tmpl) {
            Debug::LogWarning("Dropped the spawn of unregistered template \"" + assetId + "\"");
            return;
        }
        GameObject* go = Instantiate(tmpl, pos, rot);
        id = go ? go->GetComponent<NetworkIdentity>() : nullptr;
        made = true;
        if (!id) return;
    }
    // Hooks of the initial state already know whose object it is.
    NetState::F(*id).netId = netId;
    NetState::F(*id).isOwned = flags & 1;
    NetState::F(*id).isLocalPlayer = flags & 2;
    if (!ReadInitialState(*id, r)) {
        Debug::LogWarning("Dropped the spawn of object " + std::to_string(netId) + ": " + r.error());
        // Resetting first sets the net id to 0, which makes NetworkIdentity::OnDestroy return
        // early for an instance made here. A scene object is not destroyed: it stays in
        // sceneObjects, switched off.
        NetState::F(*id) = {};
        if (made) engine::Destroy(id->gameObject());
        return;
    }
    if (sceneId) {
        s.sceneObjects.erase(sceneId);
        // Pose and state are both in place before the object is switched on.
        id->transform()->SetPositionAndRotation(pos, rot);
        id->gameObject()->SetActive(true);
    }
    NetState::F(*id).netId = netId;
    s.clientSpawned[netId] = id;
    // Takes the received values as the baseline, so a later CollectDirty does not report them as
    // changes.
    for (NetworkBehaviour* b : id->behaviours()) b->MarkSent();
    StartOnClient(*id, flags & 1, flags & 2);
}

void OnDestroyMsg(NetReader& r) {
    NetState& s = S();
    const uint32_t netId = r.ReadUInt32();
    if (r.failed() || !r.atEnd()) return Debug::LogWarning("Dropped a destroy message: malformed");
    auto it = s.clientSpawned.find(netId);
    if (it == s.clientSpawned.end())
        return Debug::LogWarning("Dropped the destroy of unknown object " + std::to_string(netId));
    // If the object is already gone, only its table entry is removed.
    if (NetworkIdentity* id = it->second.get()) {
        for (NetworkBehaviour* b : id->behaviours()) b->OnStopClient();
        engine::Destroy(id->gameObject());
    }
    s.clientSpawned.erase(it);
}

void OnVars(NetReader& r) {
    NetState& s = S();
    const uint32_t netId = r.ReadUInt32();
    auto it = s.clientSpawned.find(netId);
    NetworkIdentity* id = it == s.clientSpawned.end() ? nullptr : it->second.get();
    if (r.failed() || !id)
        return Debug::LogWarning("Dropped a state change of unknown object " + std::to_string(netId));
    const auto& bs = id->behaviours();
    // After the net id come entries of component index, length and bytes, repeated to the end of
    // the message, so one message can change several components.
    while (r.ok() && !r.atEnd()) {
        const uint8_t comp = r.ReadByte();
        NetReader part = r.Sub(r.ReadUInt16());
        if (r.failed()) break;
        if (comp >= bs.size()) {
            r.Fail("no component " + std::to_string(comp));
            break;
        }
        bs[comp]->OnDeserialize(part, false);
        if (part.ok() && !part.atEnd()) part.Fail("bytes left after the change");
        if (part.failed()) r.Fail(std::string(bs[comp]->NetDescription().className) + ": " + part.error());
    }
    if (r.failed()) Debug::LogWarning("Dropped a state change of object " + std::to_string(netId) + ": " + r.error());
}

void OnSceneMsg(NetReader& r) {
    NetState& s = S();
    std::string name = r.ReadString();
    if (r.failed() || !r.atEnd() || SceneManager::GetBuildIndexByName(name) < 0) {
        Debug::LogWarning("Dropped a scene change to \"" + name + "\": no such scene");
        return;
    }
    s.clientReady = false;
    s.clientLoading = true;
    // Emptied before the load, so a late message for an object of the old scene is logged as
    // unknown and dropped.
    s.clientSpawned.clear();
    s.sceneObjects.clear();
    s.localPlayer = nullptr;
    SceneManager::LoadScene(name);
}

}  // namespace

void ClientReceive(const uint8_t* data, size_t size) {
    NetReader r(data, size);
    auto kind = static_cast<Msg>(r.ReadByte());
    if (r.failed()) return;
    switch (kind) {
        case Msg::Scene:
            return OnSceneMsg(r);
        case Msg::Spawn:
            return OnSpawn(r);
        case Msg::Destroy:
            return OnDestroyMsg(r);
        case Msg::Vars:
            return OnVars(r);
        case Msg::Rpc:
        case Msg::Target:
        case Msg::Command:
            // The null is the sender: these messages come from the server, not from one of its
            // connections.
            return ReceiveCall(kind, r, nullptr);
        default:
            Debug::LogWarning("Dropped a message of kind " + std::to_string(static_cast<int>(kind)) +
                              " from the server");
    }
}

void PrepareSceneObjects() {
    NetState& s = S();
    Scene* scene = SceneManager::GetActiveScene();
    uint32_t next = 1;
    std::vector<NetworkIdentity*> ids;
    for (NetworkIdentity* id : FindObjectsOfType<NetworkIdentity>(true))
        if (id->gameObject()->scene() == scene && id->netId() == 0) ids.push_back(id);
    // Ids count from 1 in the order found, so three objects get 1, 2 and 3. Server and client
    // number their own copies separately and match them by these ids, so both must find the same
    // objects in the same order. Numbering ends before the first Spawn, so objects created by a
    // spawn cannot shift it.
    for (NetworkIdentity* id : ids) id->sceneId = next++;
    if (s.serverActive) {
        for (NetworkIdentity* id : ids) NetworkServer::Spawn(id->gameObject(), nullptr);
    } else if (s.clientActive) {
        // A client's scene objects wait, switched off, for the server's word on them.
        for (NetworkIdentity* id : ids) {
            s.sceneObjects[id->sceneId] = id;
            id->gameObject()->SetActive(false);
        }
    }
}

void NetFrameStart() {
    NetState& s = S();
    if (Transport* t = CurrentTransport()) t->Poll();
    const uint64_t opened = Engine::Current().sceneOpenCount();
    // Polling happens every frame, but the rest runs once per opened scene. A scene opened while
    // neither side is active still counts as seen.
    if (opened == s.scenesSeen) return;
    s.scenesSeen = opened;
    if (!s.serverActive && !s.clientActive) return;
    PrepareSceneObjects();
    NetworkManager* m = CurrentManager();
    if (s.serverActive && s.serverLoading) {
        s.serverLoading = false;
        if (m) m->OnServerSceneChanged(s.serverScene);
        // Readies the host's own client and the peers that asked while the scene was loading.
        for (auto& [cid, conn] : s.connections)
            if (conn->wantsReady || conn->isLocal()) ServerSetReady(*conn);
    }
    if (s.clientActive && !s.isHost && s.clientLoading) {
        s.clientLoading = false;
        s.clientReady = true;
        NetWriter w;
        w.WriteByte(static_cast<uint8_t>(Msg::Ready));
        SendToServer(w, kReliable);
        if (m) m->OnClientSceneChanged();
    } else if (s.isHost && s.clientLoading) {
        // The host sends no Ready message; the loop above has already readied its local
        // connection.
        s.clientLoading = false;
        s.clientReady = true;
        if (m) m->OnClientSceneChanged();
    }
}

}  // namespace engine::net
