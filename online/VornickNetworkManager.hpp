#pragma once
// The game's network manager: room list and relay connection. Online play is not built yet: what
// the garage hands over is kept, the two room modes set their preference and limits, and the
// network operations do nothing until there is a network to talk to.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class VornickNetworkManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(VornickNetworkManager)
    /// True while the garage shows the room list, which is then requested every 3 s.
    bool IsGarage = false;
    /// Parent of the room rows (the garage's room list).
    engine::Ref<engine::Transform> content;
    /// The garage's password window for joining a private room.
    engine::Ref<engine::GameObject> passwordWindow;
    /// Players a room takes, and the scene the host opens for it.
    int maxConnections = 2;
    std::string onlineScene = "VsCarsScene";

    /// Whether the networking library's client is running. None runs until online play is built.
    bool IsClientActive() const { return false; }
    /// Leaves the online session: stops the host, or the client. Nothing to stop until online play is built.
    void DisconectPlayers() {}
    /// Creates a room from the garage's room creator. No relay to create it on until online play is built.
    void CreateRoom() {}
    /// Free ride: "FreeRideMode" 1, six players.
    void SetFreeRide();
    /// The two-player parking duel: "FreeRideMode" 0, two players, the lobby scene.
    void SetParkingMode();
};
