#pragma once
// The network manager object of online play: the relay transport, the game's network manager and
// the server-list downloader, with the row templates of the garage's two lists. It is made once,
// by the first loading scene, and lives as long as the game.
#include "engine/net/NetworkManager.hpp"

namespace scenes {

void BuildNetworkManager();
/// Gives a network manager the game's player object template and the online car and traffic car
/// models it spawns.
void SetUpPlayers(engine::net::NetworkManager& manager);

}  // namespace scenes
