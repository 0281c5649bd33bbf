/*
 * Assembles the one object that carries online play, with the relay transport, the network manager
 * and the server-list downloader side by side on it. The manager and the downloader are filled in
 * as locals and handed to the object complete, with the relay key and list addresses taken from
 * OnlineSettings. The row helpers make templates that the two components receive as their
 * rowTemplate. SetUpPlayers stands apart from the rest, so any network manager can be given the
 * same player template and spawn list.
 */
#include "scenes/NetworkContent.hpp"

#include "engine/net/NetworkIdentity.hpp"
#include "engine/relay/RelayTransport.hpp"
#include "engine/resources/Resources.hpp"
#include "online/AllowedCarOnline.hpp"
#include "online/ClientInstance.hpp"
#include "online/OnlineServices.hpp"
#include "online/TextDownloader.hpp"
#include "online/UIServerBrowserSlot.hpp"
#include "online/VornickNetworkManager.hpp"
#include "scenes/CityTraffic.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

// A server row: its name, its ping time and the button that chooses it.
GameObject* ServerRow() {
    // Both lists use the same slot component, so the ping label goes into playersText here; the
    // map, mode and private fields are not set for a server row.
    GameObject* row = GameObject::CreateTemplate("Server");
    auto* slot = row->AddComponent<UIServerBrowserSlot>();
    slot->nameText = ui::Label(row->transform(), "Name", "");
    slot->playersText = ui::Label(row->transform(), "Ping", "");
    slot->joinButton = ui::PushButton(row->transform(), "Connect", "CONNECT");
    return row;
}

// A room row: name, players, map, mode, the private mark and the join button.
GameObject* RoomRow() {
    GameObject* row = GameObject::CreateTemplate("Room");
    auto* slot = row->AddComponent<UIServerBrowserSlot>();
    slot->nameText = ui::Label(row->transform(), "Name", "");
    slot->playersText = ui::Label(row->transform(), "Players", "");
    slot->mapNameText = ui::Label(row->transform(), "Map", "");
    slot->gameMode = ui::Label(row->transform(), "Mode", "");
    slot->IsPrivate = ui::Picture(row->transform(), "Private", "Lock");
    slot->joinButton = ui::PushButton(row->transform(), "Join", "JOIN");
    return row;
}

// Each connection's player object in every online scene.
GameObject* PlayerTemplate(const std::shared_ptr<AllowedCarOnline>& cars) {
    GameObject* player = GameObject::CreateTemplate("Player");
    player->AddComponent<net::NetworkIdentity>()->assetId = "Player";
    player->AddComponent<ClientInstance>()->allowedCarList = cars;
    return player;
}

}  // namespace

// If the online car list is not found, the player template is still made, with a null car list,
// and the spawn list then holds the traffic cars alone.
void SetUpPlayers(net::NetworkManager& manager) {
    auto cars = Assets::Get<AllowedCarOnline>(AllowedCarOnline::kResourceName);
    manager.playerPrefab = PlayerTemplate(cars);
    // Clearing first means that a second call on the same manager replaces the models and does not
    // double them.
    manager.spawnPrefabs.clear();
    // Online cars come before traffic cars: 3 of the first and 2 of the second give 5 entries,
    // with the traffic cars at 3 and 4.
    if (cars)
        for (const auto& entry : cars->cars) manager.spawnPrefabs.push_back(entry.car);
    // The host's traffic cars, which it spawns on every client.
    if (auto pool = Assets::Get<TrafficVehiclePool>(kTrafficPoolOnlineAsset))
        for (const auto& car : pool->cars) manager.spawnPrefabs.push_back(car);
}

void BuildNetworkManager() {
    // Every later loading scene finds the first one's manager alive.
    if (net::NetworkManager::singleton) return;
    const online::OnlineSettings& settings = online::OnlineSettings::Current();
    GameObject* go = GameObject::Create("NetworkManager");
    auto* relay = go->AddComponent<relay::RelayTransport>();
    // An empty key in the settings leaves the transport's own authenticationKey as it is.
    if (!settings.relayKey.empty()) relay->authenticationKey = settings.relayKey;
    // A component wakes as it is added to a live scene, so all the fields are set on this local
    // before AddComponent. The relay is added earlier because the manager needs the pointer to it.
    VornickNetworkManager manager;
    manager.relayTransport = relay;
    manager.offlineScene = "GarageScene";
    manager.playerSpawnMethod = net::PlayerSpawnMethod::RoundRobin;
    manager.rowTemplate = RoomRow();
    SetUpPlayers(manager);
    go->AddComponent<VornickNetworkManager>(manager);
    TextDownloader downloader;
    downloader.startURL = settings.serverList;
    downloader.secondURL = settings.serverListFallback;
    downloader.rowTemplate = ServerRow();
    go->AddComponent<TextDownloader>(downloader);
}

}  // namespace scenes
