#pragma once
// The game's network manager: room list and relay connection. Online play is not built yet; the
// loading scene only switches off its room-list requests when one exists.
#include "engine/core/Component.hpp"

class VornickNetworkManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(VornickNetworkManager)
    /// True while the garage shows the room list, which is then requested every 3 s.
    bool IsGarage = false;
    /// Leaves the online session: stops the host, or the client. Nothing to stop until online play is built.
    void DisconectPlayers() {}
};
