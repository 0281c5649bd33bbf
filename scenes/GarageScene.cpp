#include "scenes/BuildList.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

void BuildGarage(Scene&) {
    GameObject* canvas = ui::Canvas("GarageCanvas");
    ui::Label(canvas->transform(), "Title", "GARAGE");
}

}  // namespace scenes
