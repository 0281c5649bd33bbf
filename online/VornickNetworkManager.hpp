#pragma once
// The game's network manager: the relay connection, the garage's room list (public and private
// tabs, asked for every refreshInterval seconds while the garage shows it), creating and joining
// rooms, the player limits of the two online modes, and the reconnection when the relay is lost.
//
// A room's data is "MAP NAME|extra" for a public room and "MAP NAME|private" for a private one:
// the password itself travels only in the create and join requests, and the relay compares it.
// Fields set in scenes/NetworkContent.cpp (BuildNetworkManager).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkManager.hpp"
#include "engine/relay/RelayTransport.hpp"

class VornickNetworkManager : public engine::net::NetworkManager {
public:
    ENGINE_COMPONENT(VornickNetworkManager)

    /// The marker of a public room, and the one a private room carries in place of its password.
    static constexpr const char* kPublicMarker = "extra";
    static constexpr const char* kPrivateMarker = "private";

    float refreshInterval = 3.f;                  ///< seconds between room-list requests
    engine::Ref<engine::GameObject> rowTemplate;  ///< a room row; it carries a UIServerBrowserSlot
    engine::Ref<engine::Transform> content;       ///< parent of the room rows
    engine::Ref<engine::GameObject> passwordWindow;
    engine::Ref<engine::relay::RelayTransport> relayTransport;  ///< empty: the one on this object
    std::string password;                                       ///< marker of the private room last chosen in the list
    bool publicPage = false;                                    ///< false lists public rooms, true private ones
    bool IsGarage = false;                                      ///< room lists are asked for and shown only while true
    int PublicCount = 0, PrivateCount = 0;
    bool IsPublicRoom = true;  ///< the room to be created is public

    void Start() override;
    void OnStartClient() override;
    /// A stopped client asks for the room list at once.
    void OnStopClient() override;
    const engine::MethodTable* GetMethodTable() const override;

    /// Chooses the tab (false: public rooms), tints the tabs and asks for the list.
    void SetRoomsFilter(bool public_);
    void SetPublicRoom(bool isPublic);
    /// Asks the relay for its rooms, when it has accepted this peer and the garage is shown.
    void RequestServersList();
    void OnRefreshServersList();
    /// Filters, counts and shows the rooms of the relay's last list.
    void UpdateListElements();
    /// Hosts a room from the garage's room creator.
    void CreateRoom();
    /// Joins the private room chosen in the list with the password typed in the password window.
    void JoinRoom();
    /// The relay refused a join or a room: a password refusal says "WRONG PASS - TRY AGAIN".
    void OnJoinRefused(engine::relay::JoinRefusal why);
    void OnDisconectFromRelay();
    void SetFreeRide();
    void SetParkingMode();
    /// A room row's button: the room's mode, then a public room is joined and a private one asks
    /// for its password.
    void JoinListedRoom(bool freeRide, uint32_t roomId, bool isPrivate);

    /// Whether the networking library's client is running.
    bool IsClientActive() const;
    /// The relay transport in use, or null.
    engine::relay::RelayTransport* Relay();

    /// The two "|"-separated items a room's data starts with; false when it holds no "|".
    static bool SplitRoomData(std::string_view data, std::string& mapName, std::string& marker);

private:
    bool reconnecting_ = false;
};
