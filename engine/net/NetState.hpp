#pragma once
// The library's own state and message handling, shared by its source files (not for the game).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/NetCodec.hpp"
#include "engine/net/NetworkConnection.hpp"
#include "engine/net/NetworkIdentity.hpp"

namespace engine::net {

class NetworkManager;
class Transport;

/// Message kinds, the first byte of every message.
enum class Msg : uint8_t {
    Scene = 1,     ///< server -> client: string scene name
    Spawn = 2,     ///< server -> client: an object and its full state
    Destroy = 3,   ///< server -> client: uint32 net id
    Vars = 4,      ///< server -> client: uint32 net id, then (uint8 component, uint16 size, delta)...
    Rpc = 5,       ///< server -> client: uint32 net id, uint8 component, uint8 call, arguments
    Target = 6,    ///< as Rpc, to the owner only
    Ready = 10,    ///< client -> server: the server's scene is loaded
    Command = 11,  ///< client -> server: as Rpc
};

struct NetState {
    // server
    bool serverActive = false;
    bool serverLoading = false;
    std::string serverScene;
    std::map<int, std::unique_ptr<NetworkConnection>> connections;
    std::map<uint32_t, Ref<NetworkIdentity>> serverSpawned;
    uint32_t nextNetId = 1;
    NetworkConnection* currentSender = nullptr;
    // client
    bool clientActive = false;
    bool clientConnected = false;
    bool clientReady = false;
    bool clientLoading = false;
    bool isHost = false;
    std::map<uint32_t, Ref<NetworkIdentity>> clientSpawned;
    std::map<uint32_t, Ref<NetworkIdentity>> sceneObjects;  ///< by sceneId, waiting for their spawn
    Ref<NetworkIdentity> localPlayer;
    uint64_t scenesSeen = 0;

    static NetState& Get();
    static NetworkIdentity::Fields& F(NetworkIdentity& id) { return id.net_; }
    void ResetServer();
    void ResetClient();
};

Transport* CurrentTransport();
NetworkManager* CurrentManager();

// ---- message handling
/// A message from a remote connection to this server.
void ServerReceive(NetworkConnection& conn, const uint8_t* data, size_t size);
/// A message from the server to this (remote) client.
void ClientReceive(const uint8_t* data, size_t size);
/// Sends to one connection (the host's own is handled in place).
void SendToConnection(NetworkConnection& conn, const NetWriter& msg, int channel);
/// Sends to the server (the host's own client: handled in place).
void SendToServer(const NetWriter& msg, int channel);
/// Marks the connection ready: sends it every object and makes its player.
void ServerSetReady(NetworkConnection& conn);
/// Each frame, at the start: polls the transport and notices a newly opened scene.
void NetFrameStart();
/// Each frame, late: sends the changes of synchronised state.
void NetFrameSync();
/// Numbers the active scene's identities, then spawns them (server) or parks them (client).
void PrepareSceneObjects();
/// Server: a spawned object goes (destroyed): clients are told, owners forget it.
void ServerForget(NetworkIdentity& id);
/// Each frame: the count of refusals each connection's log lines left out, where it has room.
void ServerReportLeftOutRefusals();
/// Drops a remote connection whose refusals passed what a player runs into (after its message).
void ServerDropIfRefusedTooMany(int connectionId);
/// A call message (Command, Rpc, Target) received; `sender` is null on the client side.
void ReceiveCall(Msg kind, NetReader& r, NetworkConnection* sender);

}  // namespace engine::net
