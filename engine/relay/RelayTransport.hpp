#pragma once
// The networking library's transport through a relay server: one ENet link to the relay carries
// the room list, the room this peer hosts or joined, and every frame of the game. The host's
// connections are the relay's client ids; a client's network address is the room id.
//
//   ConnectToRelay() -> authenticated (OnAuthenticated) -> RequestRoomList() -> OnRoomListUpdated
//   host:   roomName, roomData, roomSize, roomPassword, then the manager's StartHost()
//   client: joinPassword, networkAddress = room id, then the manager's StartClient()
//   a lost relay raises OnRelayLost (and the room's own disconnect events)
//
// The game's messages to one room member on one channel are held back and sent together, once a
// frame, as one relay frame of (u16 length, message) pairs: the relay counts frames, so a peer's
// rate stays a rate of frames, whatever a frame carries.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/net/Transport.hpp"
#include "engine/relay/RelayProtocol.hpp"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine::relay {

/// A room as the relay lists it.
struct RelayRoom {
    uint32_t id = 0;
    std::string name;
    std::string data;  ///< the host's room data
    int maxPlayers = 0;
    int currentPlayers = 0;  ///< the host included
    bool isPrivate = false;  ///< joining needs the room's password
};

class RelayTransport : public net::Transport {
public:
    ENGINE_COMPONENT(RelayTransport)
    RelayTransport() = default;
    /// A copy takes the settings only, never the link.
    RelayTransport(const RelayTransport& o);
    ~RelayTransport() override;

    // ---- settings
    std::string serverAddress = "127.0.0.1";
    uint16_t serverPort = 7777;
    uint16_t endpointPort = 7777;  ///< kept from the server list; this relay speaks on serverPort only
    std::string authenticationKey = kDefaultAuthKey;
    std::string roomName;
    std::string roomData;
    int roomSize = 2;
    std::string roomPassword;  ///< the room being hosted is private when not empty
    std::string joinPassword;  ///< sent with the next join

    // ---- the relay link
    void ConnectToRelay();
    void DisconnectFromRelay();
    bool isAuthenticated() const { return authenticated_; }
    bool isConnecting() const { return relay_ != nullptr && !authenticated_; }
    void RequestRoomList();
    const std::vector<RelayRoom>& rooms() const { return rooms_; }
    /// Why the last join or hosting was refused.
    JoinRefusal lastRefusal() const { return lastRefusal_; }

    std::function<void()> OnAuthenticated;
    std::function<void()> OnRoomListUpdated;
    std::function<void()> OnRelayLost;
    std::function<void(JoinRefusal)> OnJoinRefused;

    // ---- net::Transport
    bool ClientConnect(const std::string& address) override;
    bool ClientConnected() const override { return joinedRoom_ != 0; }
    void ClientSend(const uint8_t* data, size_t size, int channel) override;
    void ClientDisconnect() override;
    bool ServerStart() override;
    bool ServerActive() const override { return serverWanted_; }
    void ServerSend(int connectionId, const uint8_t* data, size_t size, int channel) override;
    void ServerDisconnect(int connectionId) override;
    void ServerStop() override;
    void Poll() override;
    void Flush() override;

    void OnDestroy() override;

private:
    void Send(const std::vector<uint8_t>& bytes, int channel);
    void Receive(const uint8_t* data, size_t size, int channel);
    void ReceiveRooms(net::NetReader& r, bool first);
    void Lost();
    // Messages held back for one room member (0: the host) on one channel.
    struct Batch {
        std::vector<uint8_t> bytes;  ///< the relay header, then (u16 length, message) pairs
        size_t header = 0;           ///< bytes of the header
    };
    void Queue(int to, const uint8_t* data, size_t size, int channel);
    void SendBatch(Batch& b, int channel);
    /// Hands each message of a received batch to `deliver`; false when the batch is broken.
    template <class F>
    static bool Unbatch(const uint8_t* data, size_t size, F&& deliver);
    std::map<int, std::array<Batch, kChannels>> outgoing_;
    void CountLink(bool open);
    bool counted_ = false;

    ENetHost* host_ = nullptr;
    ENetPeer* relay_ = nullptr;
    bool authenticated_ = false;
    bool serverWanted_ = false;
    uint32_t hostedRoom_ = 0;
    uint32_t joinedRoom_ = 0;
    bool joining_ = false;
    std::vector<RelayRoom> rooms_;
    std::vector<RelayRoom> listing_;  ///< a list whose parts are still coming
    size_t listingTotal_ = 0;
    JoinRefusal lastRefusal_ = JoinRefusal::UnknownRoom;
};

}  // namespace engine::relay
