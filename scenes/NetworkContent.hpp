#pragma once
// The network manager object of online play: the relay transport, the game's network manager and
// the server-list downloader, with the row templates of the garage's two lists. It is made once,
// by the first loading scene, and lives as long as the game.
namespace scenes {

void BuildNetworkManager();

}  // namespace scenes
