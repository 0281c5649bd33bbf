#pragma once
// The network manager: starts and stops this peer as a host (server and client in one process), a
// client or a server, keeps every peer in the server's scene, makes a player object per
// connection, and hands out start positions. The first manager created wins and survives scene
// changes; a later one destroys itself.
//
//   host:   StartHost() -> the server opens onlineScene (when set), then its own client is ready
//   client: StartClient() connects to networkAddress (for the relay: a room id), loads the
//           server's scene, then receives every object and its player
//   stop:   StopHost()/StopClient()/StopServer(), or a lost link: the peer goes to offlineScene
//
// A game manager derives from this class and overrides the On... notifications it needs.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkConnection.hpp"
#include "engine/net/Transport.hpp"

namespace engine::net {

enum class PlayerSpawnMethod { Random, RoundRobin };

class NetworkManager : public Behaviour {
public:
    ENGINE_COMPONENT(NetworkManager)

    /// The live manager, set when the first one wakes.
    static inline Ref<NetworkManager> singleton;

    // ---- settings (scene values)
    std::string networkAddress = "localhost";
    int maxConnections = 100;      ///< the host's own connection counts
    std::string onlineScene;       ///< opened by a starting host; empty: stay
    std::string offlineScene;      ///< opened when the peer stops or is lost; empty: stay
    Ref<GameObject> playerPrefab;  ///< template of each connection's player object
    /// Templates the server may spawn; each is known on the wire by its identity's assetId, or
    /// by the template's name when that is empty (every peer must register the same ones).
    std::vector<Ref<GameObject>> spawnPrefabs;
    bool autoCreatePlayer = true;
    PlayerSpawnMethod playerSpawnMethod = PlayerSpawnMethod::Random;
    Ref<Transport> transport;  ///< empty: the first transport on the manager's object

    // ---- modes
    void StartHost();
    void StartServer();
    void StartClient();
    void StopHost();
    void StopServer();
    void StopClient();
    /// Stops the host when this peer is the host, else the client.
    void DisconectPlayers();
    /// Server: opens `sceneName` here and on every client; players are made anew there.
    void ServerChangeScene(const std::string& sceneName);
    bool isNetworkActive() const;

    // ---- start positions (registered by NetworkStartPosition as scenes open)
    static void RegisterStartPosition(Transform* t);
    static void UnRegisterStartPosition(Transform* t);
    static const std::vector<Ref<Transform>>& startPositions();
    /// The next start position (round robin or random, as set), or null when none is registered.
    Transform* GetStartPosition();
    /// The first and second registered start positions; std::out_of_range with fewer.
    Transform* GetFirstStartPosition();
    Transform* GetSecondStartPosition();

    /// The template registered under this asset id (the player template included), or null.
    GameObject* FindPrefab(const std::string& assetId) const;

    // ---- notifications a game manager overrides (call the base where it does work)
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartHost() {}
    virtual void OnStopHost() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    /// A connection was accepted.
    virtual void OnServerConnect(NetworkConnection& conn) { (void)conn; }
    /// A connection left: the base destroys its player and every object it owns.
    virtual void OnServerDisconnect(NetworkConnection& conn);
    /// A ready connection needs a player: the base makes one from playerPrefab at a start position.
    virtual void OnServerAddPlayer(NetworkConnection& conn);
    virtual void OnServerSceneChanged(const std::string& sceneName) { (void)sceneName; }
    virtual void OnClientConnect() {}
    /// The link to the server was lost or closed; the base stops the client.
    virtual void OnClientDisconnect();
    virtual void OnClientSceneChanged() {}

    void Awake() override;
    void OnDestroy() override;

    /// The transport in use, or null (logged once per start) when the object holds none.
    Transport* ActiveTransport();

private:
    /// Names each registered template's identity after the template, unless it has an asset id.
    void RegisterPrefabs();
    void WireTransport(Transport* t);
    void GoOffline();
    bool ownsSingleton_ = false;
};

}  // namespace engine::net
