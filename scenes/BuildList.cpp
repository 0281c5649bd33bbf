#include "scenes/BuildList.hpp"

namespace scenes {

std::vector<engine::SceneInfo> GameBuildList() {
    std::vector<engine::SceneInfo> list{{"ScreenLoader", BuildScreenLoader}, {"GarageScene", BuildGarage}};
    list.push_back({"VsCarsScene", nullptr});
    return list;
}

void RegisterContent() {}

}  // namespace scenes
