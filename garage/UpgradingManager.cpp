/*
 * Fills one upgrade row from the car model shown in the garage and the player's rank, as they
 * stand at the time of the call.
 */
#include "garage/UpgradingManager.hpp"

#include <string>

#include "core/PlayerProfile.hpp"
#include "engine/core/GameObject.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

void UpgradingManager::UpdateData() {
    const GarageUI* garage = GarageUI::instance.get();
    const GameObject* model = garage ? garage->ShownModel() : nullptr;
    const CarCustomize* car = model ? model->GetComponent<CarCustomize>() : nullptr;
    // With no garage, model or CarCustomize the row reads "LVL 0".
    const int level = !car ? 0 : upgradeTypeCurrent == upgradeType::engine ? car->engineLvl() : car->brakeLvl();
    if (Text* text = CurrentTxtLevel.get()) text->text = "LVL " + std::to_string(level);
    upButton = GetComponent<Button>();
    // With MinLevel 5, rank 4 is locked and rank 5 is open.
    const bool open = PlayerProfile::Level >= MinLevel;
    if (Button* b = upButton.get()) b->interactable = open;
    if (GameObject* lock = Locked.get()) lock->SetActive(!open);
}
