#include "garage/GarageUI.hpp"

void GarageUI::OpenPanelSetCamera(int id) {
    if (cameraOrbit && id >= 0 && id < static_cast<int>(orbitTargets.size()))
        cameraOrbit->SetTarget(orbitTargets[static_cast<size_t>(id)].get());
    for (size_t i = 0; i < Canvases.size(); ++i)
        if (Canvases[i]) Canvases[i]->SetActive(static_cast<int>(i) == id);
}
