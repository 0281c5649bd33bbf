#pragma once
// One row of the garage's online lists: a relay server (name, ping time) or a room (name, players,
// map, mode). A server row pings its server about once a second; a room row never pings.
// Fields set in scenes/NetworkContent.cpp (ServerRow, RoomRow).
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

class UIServerBrowserSlot : public engine::Behaviour {
public:
    ENGINE_COMPONENT(UIServerBrowserSlot)

    engine::Ref<engine::Text> nameText;     ///< server or room name
    engine::Ref<engine::Text> playersText;  ///< "<ms>ms" for a server, "{0}/{1}" for a room
    engine::Ref<engine::Text> mapNameText;
    engine::Ref<engine::Text> gameMode;
    engine::Ref<engine::Button> joinButton;
    engine::Ref<engine::Image> IsPrivate;
    bool ping = false;  ///< this row pings ipAddress (server rows only)
    /// The relay's port: its ping goes there, since the relay answers pings on its own port.
    uint16_t port = 0;
    uint16_t secondPort = 0;
    std::string ipAddress;

    /// Keeps the address, and the port the ping goes to.
    void SetInfo(const std::string& ipAddress, uint16_t port, uint16_t secondPort);
    /// Waits for the ping flag, resolves the address once, then pings it once a second.
    engine::Routine Ping();

    void Start() override;
};
