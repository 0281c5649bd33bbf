#include "scenes/BuildList.hpp"
#include "scenes/TopBarContent.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

void BuildGarage(Scene&) {
    GameObject* canvas = ui::Canvas("GarageCanvas");
    ui::Label(canvas->transform(), "Title", "GARAGE");
    BuildTopBar(canvas->transform());
}

}  // namespace scenes
