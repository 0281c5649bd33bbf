#pragma once
// The server and client halves of this peer. A host runs both in one process: its own client is
// connection 0 on its server and sees the server's objects themselves, not copies.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/net/NetworkConnection.hpp"

namespace engine {
class GameObject;
}

namespace engine::net {

class NetworkIdentity;

class NetworkServer {
public:
    /// The server is running on this peer.
    static bool active();
    /// Every connection, the host's own (0) included, by id.
    static const std::map<int, std::unique_ptr<NetworkConnection>>& connections();
    static NetworkConnection* connection(int id);
    /// Spawns a live object on every ready client (a scene object, or an instance of a registered
    /// template); `owner` gets authority over it. False (logged) when it cannot be spawned.
    static bool Spawn(GameObject* go, NetworkConnection* owner = nullptr);
    /// Destroys a spawned object here and on every client.
    static void Destroy(GameObject* go);
    /// Drops a connection (its player and owned objects go with it).
    static void Disconnect(int connectionId);
    static NetworkIdentity* FindSpawned(uint32_t netId);
    /// Logs why a message of `from` was refused. A remote peer's refusals reach the log at most a
    /// few lines a second, the rest counted ("(N more refused commands left out)"); a remote peer
    /// whose refusals outrun what any player runs into is dropped once its message is handled.
    static void Refuse(NetworkConnection& from, const std::string& why, LogType type = LogType::Warning);
    /// Logs a refusal that an honest peer runs into while its state is still on its way (and
    /// repeats until it arrives): within the same few lines a second, never counted towards a drop.
    static void LogRefusal(NetworkConnection& from, const std::string& why);
    /// The spawned objects in net-id order.
    static std::vector<NetworkIdentity*> spawned();
};

class NetworkClient {
public:
    /// The client is running on this peer (connecting, connected, or the host's own).
    static bool active();
    /// The link to the server is up (always for the host's own client).
    static bool isConnected();
    /// The client has the server's scene and receives its objects.
    static bool ready();
    /// This peer runs the server too.
    static bool isHost();
    /// This peer's own player object.
    static NetworkIdentity* localPlayer();
    static NetworkIdentity* FindSpawned(uint32_t netId);
};

}  // namespace engine::net
