/*
 * Keeps the garage's room list in step with the relay and turns the player's choices into a hosted
 * or joined room. Requests go out on a timer, on a tab change and when a client stops; the answer
 * arrives later through a relay callback that rebuilds the rows. Joining and creating first fill
 * in shared state (address, scene, limits, the relay's room fields) and call StartClient or
 * StartHost last. IsGarage gates the requests and the list callback, so outside the garage the
 * list is left alone.
 */
#include "online/VornickNetworkManager.hpp"

#include <vector>

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/TextCase.hpp"
#include "engine/net/NetworkServer.hpp"
#include "garage/GarageUI.hpp"
#include "online/PlayerText.hpp"
#include "online/UIServerBrowserSlot.hpp"

using namespace engine;
using engine::relay::JoinRefusal;
using engine::relay::RelayRoom;
using engine::relay::RelayTransport;

namespace {

constexpr Color kListedTab{0.127f, 1.f, 0.f, 0.3f};
constexpr Color kOtherTab{0.64f, 0.64f, 0.64f, 0.43f};
// Longest map name a room's data may show.
constexpr size_t kMaxMapChars = 32;

MusicController* Music() { return MusicController::Instance.get(); }

bool PeerRunning() { return net::NetworkServer::active() || net::NetworkClient::active(); }

struct ListedRoom {
    // Points into the relay's own room list, so an entry is good only within the
    // UpdateListElements call that made it.
    const RelayRoom* room;
    std::string mapName;
    bool isPrivate;
};

}  // namespace

const MethodTable* VornickNetworkManager::GetMethodTable() const {
    // Start schedules RequestServersList by its name; this table links that name to the method, so
    // renaming one means renaming the other.
    static const MethodTable table =
        MakeMethodTable<VornickNetworkManager>({{"RequestServersList", &VornickNetworkManager::RequestServersList}});
    return &table;
}

RelayTransport* VornickNetworkManager::Relay() {
    if (!relayTransport) relayTransport = GetComponent<RelayTransport>();
    return relayTransport.get();
}

bool VornickNetworkManager::IsClientActive() const { return net::NetworkClient::active(); }

void VornickNetworkManager::Start() {
    if (RelayTransport* relay = Relay()) {
        // The callbacks stay with the relay transport, so they hold a Ref and test it before use
        // in case this object has been destroyed.
        Ref<VornickNetworkManager> self(this);
        relay->OnRoomListUpdated = [self] {
            if (self && self->IsGarage) self->UpdateListElements();
        };
        relay->OnRelayLost = [self] {
            if (self) self->OnDisconectFromRelay();
        };
        relay->OnJoinRefused = [self](JoinRefusal why) {
            if (self) self->OnJoinRefused(why);
        };
    }
    InvokeRepeating("RequestServersList", refreshInterval, refreshInterval);
    // Also sends the first request where possible; the timer above fires only after a full
    // refreshInterval.
    SetRoomsFilter(false);
    onlineScene = "VsCarsScene";
}

void VornickNetworkManager::OnStartClient() { NetworkManager::OnStartClient(); }

void VornickNetworkManager::OnStopClient() {
    NetworkManager::OnStopClient();
    RequestServersList();
}

void VornickNetworkManager::SetRoomsFilter(bool public_) {
    if (MusicController* music = Music()) music->ClickButton2();
    publicPage = public_;
    if (GarageUI* garage = GarageUI::instance.get()) {
        if (garage->PublicRoom) garage->PublicRoom->color = publicPage ? kOtherTab : kListedTab;
        if (garage->PrivateRoom) garage->PrivateRoom->color = publicPage ? kListedTab : kOtherTab;
    }
    RequestServersList();
}

void VornickNetworkManager::SetPublicRoom(bool isPublic) {
    IsPublicRoom = isPublic;
    if (MusicController* music = Music()) music->ClickSound();
}

void VornickNetworkManager::RequestServersList() {
    RelayTransport* relay = Relay();
    // Skipping a request costs little: the timer calls again after refreshInterval seconds.
    if (relay && relay->isAuthenticated() && IsGarage) relay->RequestRoomList();
}

void VornickNetworkManager::OnRefreshServersList() {
    if (IsGarage) UpdateListElements();
}

// "CITY|extra|x" gives "CITY" and "extra", and anything after the second bar is ignored. "CITY|"
// succeeds with an empty marker, which UpdateListElements then treats as private. Without a bar
// the outputs are left untouched.
bool VornickNetworkManager::SplitRoomData(std::string_view data, std::string& mapName, std::string& marker) {
    const size_t bar = data.find('|');
    if (bar == std::string_view::npos) return false;
    const size_t next = data.find('|', bar + 1);
    mapName = std::string(data.substr(0, bar));
    marker =
        std::string(data.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1));
    return true;
}

void VornickNetworkManager::UpdateListElements() {
    PublicCount = PrivateCount = 0;
    int publicRooms = 0, privateRooms = 0;
    std::vector<ListedRoom> shown;
    RelayTransport* relay = Relay();
    static const std::vector<RelayRoom> kNone;
    for (const RelayRoom& room : relay ? relay->rooms() : kNone) {
        std::string mapName, marker;
        // Another game's room, or a broken one: nothing to show for it.
        if (!SplitRoomData(room.data, mapName, marker)) continue;
        // The relay knows which rooms need a password; the marker keeps a host's own choice.
        const bool isPrivate = room.isPrivate || marker != kPublicMarker;
        (isPrivate ? privateRooms : publicRooms)++;
        // publicPage is true on the private tab, so a mismatch means the room belongs to the other
        // tab. The members count only such rooms, the local totals count both kinds: with 3 public
        // and 2 private rooms on the public tab, PublicCount is 0 and PrivateCount 2, while the
        // labels read 3 and 2.
        if (isPrivate != publicPage) {
            (isPrivate ? PrivateCount : PublicCount)++;
            continue;
        }
        shown.push_back({&room, online::CleanText(mapName, kMaxMapChars), isPrivate});
    }
    GarageUI* garage = GarageUI::instance.get();
    if (garage) {
        if (garage->PublicCount) garage->PublicCount->text = std::to_string(publicRooms);
        if (garage->PrivateCount) garage->PrivateCount->text = std::to_string(privateRooms);
        if (garage->Retrieving) garage->Retrieving->SetActive(shown.empty());
    }
    // Without a list parent the counters above are still up to date; only the rows are left out.
    Transform* list = content.get();
    if (!list) return;
    while (static_cast<size_t>(list->childCount()) < shown.size()) {
        if (!rowTemplate) break;
        if (GameObject* row = Instantiate(rowTemplate.get(), list))
            row->name = "Room " + std::to_string(list->childCount() - 1);
    }
    // Goes from the last row down, so the remaining indexes hold even if a row leaves at once.
    // With 5 rows and 3 rooms, rows 4 and 3 go.
    for (int i = list->childCount() - 1; i >= static_cast<int>(shown.size()); --i)
        Destroy(list->GetChild(i)->gameObject());

    Ref<VornickNetworkManager> self(this);
    for (size_t i = 0; i < shown.size() && static_cast<int>(i) < list->childCount(); ++i) {
        auto* slot = list->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIServerBrowserSlot>();
        if (!slot) continue;
        const RelayRoom& room = *shown[i].room;
        // The mode is not part of the room's data; it follows from the player limit, 2 in
        // SetParkingMode and 6 in SetFreeRide. Changing either limit must keep them on their sides
        // of this test.
        const bool freeRide = room.maxPlayers > 2;
        if (slot->nameText) slot->nameText->text = online::CleanText(room.name);
        if (slot->gameMode) slot->gameMode->text = freeRide ? "FREE RIDE" : "PARKING";
        if (slot->playersText)
            slot->playersText->text = std::to_string(room.currentPlayers) + "/" + std::to_string(room.maxPlayers);
        if (slot->mapNameText) slot->mapNameText->text = freeRide ? "BIG CITY " : shown[i].mapName;
        Debug::Log("C0 " + shown[i].mapName);
        if (slot->joinButton) {
            // Rows are reused from one list to the next; a listener left from before would make
            // one click join an earlier room as well.
            slot->joinButton->onClick.RemoveAllListeners();
            // Copied by value, because the relay's list may have been replaced by the time the
            // button is clicked.
            const uint32_t id = room.id;
            const bool isPrivate = shown[i].isPrivate;
            slot->joinButton->onClick.AddListener([self, freeRide, id, isPrivate] {
                if (self) self->JoinListedRoom(freeRide, id, isPrivate);
            });
        }
    }
}

void VornickNetworkManager::JoinListedRoom(bool freeRide, uint32_t roomId, bool isPrivate) {
    if (freeRide) {
        onlineScene = "BigCity";
        SetFreeRide();
        PrefKeys::map.Set("BigCity");
    } else {
        onlineScene = "VsCarsScene";
        SetParkingMode();
    }
    // The room's id takes the place of a network address. It is set before the private branch
    // returns, since JoinRoom starts the client without choosing a room itself.
    networkAddress = std::to_string(roomId);
    if (isPrivate) {
        password = kPrivateMarker;
        if (passwordWindow) passwordWindow->SetActive(true);
        return;
    }
    // A running peer is stopped and the click ends here, so joining takes another click;
    // CreateRoom goes on after the same step.
    if (PeerRunning()) {
        DisconectPlayers();
        Debug::LogError("Server or client already running");
        return;
    }
    // Clears a password left by an earlier private join, so it is not sent with this one.
    if (RelayTransport* relay = Relay()) relay->joinPassword.clear();
    StartClient();
}

// Relies on JoinListedRoom having set the address, scene and mode; only the password is added
// here.
void VornickNetworkManager::JoinRoom() {
    GarageUI* garage = GarageUI::instance.get();
    if (RelayTransport* relay = Relay())
        relay->joinPassword = garage && garage->passEnterField ? garage->passEnterField->text() : std::string();
    StartClient();
    if (MusicController* music = Music()) music->ClickSound();
}

void VornickNetworkManager::OnJoinRefused(JoinRefusal why) {
    // Both password refusals show the same message and return before the host check below.
    if (why == JoinRefusal::WrongPassword || why == JoinRefusal::TooManyTries) {
        if (MusicController* music = Music()) music->BuyFail();
        if (GarageUI* garage = GarageUI::instance.get()) garage->ShowNotification("WRONG PASS - TRY AGAIN");
        return;
    }
    Debug::LogWarning("The relay refused the room (reason " + std::to_string(static_cast<int>(why)) + ")");
    // A room this peer meant to host does not exist: leave the online scene it opened.
    if (net::NetworkServer::active()) DisconectPlayers();
}

void VornickNetworkManager::CreateRoom() {
    if (PeerRunning()) {
        Debug::LogError("Server or client already running");
        DisconectPlayers();
    }
    const std::string mapName = ToUpper(PrefKeys::map.Get());
    if (MusicController* music = Music()) music->ClickSound();
    // TrafficStarterAdditions takes the absence of this key as the sign of an online game.
    if (PrefKeys::IsOffline.Has()) PrefKeys::IsOffline.Delete();
    GarageUI* garage = GarageUI::instance.get();
    InputField* nameInput = garage ? garage->RoomNameInput.get() : nullptr;
    // Filled in before it is read below, so an empty field yields the player's name both on screen
    // and as the room's name.
    if (nameInput && nameInput->text().empty()) nameInput->SetText(PrefKeys::PlayerName.Get());
    if (RelayTransport* relay = Relay()) {
        relay->roomName = online::CleanText(nameInput ? nameInput->text() : PrefKeys::PlayerName.Get());
        // The map "BigCity" gives "BIGCITY|extra" for a public room and "BIGCITY|private" for a
        // private one, the form SplitRoomData takes apart.
        relay->roomData = mapName + "|" + (IsPublicRoom ? kPublicMarker : kPrivateMarker);
        relay->roomPassword = IsPublicRoom || !garage || !garage->passField ? std::string() : garage->passField->text();
    }
    StartHost();
}

void VornickNetworkManager::OnDisconectFromRelay() {
    // The room went with the relay: a host goes back to the garage as its clients do.
    if (net::NetworkServer::active()) DisconectPlayers();
    if (GarageUI* garage = GarageUI::instance.get()) garage->ShowNotification("DISCONECTED FROM SERVER");
    // The rooms went with the link: rows left standing would offer joins that cannot be sent.
    if (IsGarage) UpdateListElements();
    RelayTransport* relay = Relay();
    // A server that cannot even be looked up reports the loss inside the reconnection itself.
    if (!relay || relay->isAuthenticated() || reconnecting_) return;
    // If ConnectToRelay reports a loss before it returns, this method is entered again; the flag
    // ends that inner call instead of letting it connect once more. It is cleared afterwards, so a
    // later loss gets its own attempt.
    reconnecting_ = true;
    relay->ConnectToRelay();
    reconnecting_ = false;
}

void VornickNetworkManager::SetFreeRide() {
    Debug::Log("SET FREE RIDE LEVEL");
    PrefKeys::FreeRideMode.Set(1);
    // The limit goes to the active manager, or to this one when there is none. onlineScene is not
    // touched here, unlike in SetParkingMode, so JoinListedRoom sets it itself.
    auto* manager = singleton.get();
    (manager ? manager : this)->maxConnections = 6;
    if (RelayTransport* relay = Relay()) relay->roomSize = 6;
}

void VornickNetworkManager::SetParkingMode() {
    PrefKeys::FreeRideMode.Set(0);
    Debug::Log("SET PARKING LEVEL");
    maxConnections = 2;
    if (RelayTransport* relay = Relay()) relay->roomSize = 2;
    onlineScene = "VsCarsScene";
}
