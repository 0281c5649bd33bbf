/*
 * Steps through the cars, shows whether the one in view is owned, and buys or selects it. Next,
 * previous and the choice by id all go through ShowCarAt, which stores the new index in currentID
 * first, because the refresh steps after it read that index.
 */
#include <string>

#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

namespace {

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Click() {
    if (MusicController* music = MusicController::Instance.get()) music->ClickSound();
}

}  // namespace

void GarageUI::ShowOwnership() {
    const CarCustomize* car = ShownCar();
    const bool owned = car && car->IsCarOwned();
    Show(SelectButton.get(), owned);
    Show(LockIcon(), !owned);
    Show(PriceBox(), !owned);
    Show(Locked.get(), !owned);
    Show(BuyButton.get(), !owned);
}

void GarageUI::ShowCarAt(int id, bool shake, bool clickBeforeInfo, bool clickAtEnd) {
    currentID = id;
    if (SpawnedCar) {
        SpawnShownCar();
        if (const CarCustomize* car = ShownCar()) currentWheel = car->LastTires;
    }
    ShowOwnership();
    const CarCustomize* car = ShownCar();
    if (car && priceText) priceText->text = std::to_string(car->CarPrice);
    RefreshSpecs(231.5f, shake);
    if (clickBeforeInfo) Click();
    SetInformationUI();
    // Only the car saved as the last selection gets its drive button back; this has to follow
    // SetInformationUI, which hides the button.
    if (car && car->CarID == PrefKeys::LastSelectedCar.Get()) SelectCar(false);
    if (clickAtEnd) Click();
}

void GarageUI::PressNext() {
    const int count = CarCount();
    if (count == 0) return;
    // Wraps at the end: with 5 cars, index 4 gives (4 + 1) % 5 = 0. The guard above keeps the
    // divisor from being zero.
    ShowCarAt((currentID + 1) % count, false, false, true);
}

void GarageUI::PressPrev() {
    const int count = CarCount();
    if (count == 0) return;
    ShowCarAt(currentID <= 0 ? count - 1 : currentID - 1, true, true, false);
}

// An int picks a car to view, while the bool overload below stores the choice: SelectCar(0) and
// SelectCar(false) do different things.
void GarageUI::SelectCar(int id) {
    if (CarCount() == 0) return;
    ShowCarAt(CarIndexOrFirst(id, "Car"), false, false, true);
}

void GarageUI::SelectCar(bool showNotification) {
    if (showNotification) ShowNotification("SELECTED CAR!");
    Show(DriveButton.get(), true);
    Show(SelectButton.get(), false);
    PrefKeys::LastSelectedCar.Set(currentID);
    CopyColorToOnlineModel();
}

void GarageUI::BuyCar() {
    if (PlayerProfile::IsCarOwned(currentID)) return;
    // Everything the purchase gives must be there before anything is paid.
    CarCustomize* car = ShownCar();
    if (!car || car->CarID != currentID || !OfflineModelOf(currentID)) {
        Debug::LogError("GarageUI: car " + std::to_string(currentID) + " cannot be bought: it is not shown");
        return;
    }
    Ref<CarCustomize> bought(car);
    // A false answer ends the purchase here, before any message or selection.
    if (!CheckCoins(car->CarPrice, [bought] { bought->BuyCar(); })) return;
    Click();
    ShowNotification("AMAZING NEW CAR!");
    ShowOwnership();
    RefreshSpecs(204.f, true);
    SetInformationUI();
    OpenStoreCar();
    SelectCar(false);
}
