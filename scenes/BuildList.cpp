/*
 * Puts the map scenes between two fixed opening scenes and a closing lobby, and hands content
 * registration on to the level code.
 */
#include "scenes/BuildList.hpp"

#include "scenes/LevelScenes.hpp"
#include "scenes/LobbyScene.hpp"

namespace scenes {

std::vector<engine::SceneInfo> GameBuildList() {
    std::vector<engine::SceneInfo> list{{"ScreenLoader", BuildScreenLoader}, {"GarageScene", BuildGarage}};
    for (auto& s : MapScenes()) list.push_back(std::move(s));
    list.push_back({"VsCarsScene", BuildLobby});
    return list;
}

void RegisterContent() { RegisterLevelAssets(); }

}  // namespace scenes
