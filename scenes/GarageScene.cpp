#include "scenes/BuildList.hpp"
#include "scenes/LevelCatalogue.hpp"
#include "scenes/TopBarContent.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

void BuildGarage(Scene&) {
    GameObject* canvas = ui::Canvas("GarageCanvas");
    ui::Label(canvas->transform(), "Title", "GARAGE");
    BuildTopBar(canvas->transform());
    BuildLevelCard(canvas->transform(), 0);
}

}  // namespace scenes
