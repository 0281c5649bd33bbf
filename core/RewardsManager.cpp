/*
 * Hands out a reward in a fixed order: the gift goes first to the call that grants it, and only a
 * true result leads on to the sound, the display and the notice. A false result shows the
 * not-saved notice and is passed back to the caller. Coins can be given without a garage or music
 * present, while a car needs one on show.
 */
#include "core/RewardsManager.hpp"

#include <string>

#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "engine/core/Debug.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

void RewardsManager::Awake() {
    if (!Instance || Instance.get() == this) Instance = this;
    else Destroy(gameObject());
}

bool RewardsManager::CarUnlockReward(int CarId) {
    GarageUI* garage = GarageUI::instance.get();
    CarCustomize* shown = garage ? garage->ShownCar() : nullptr;
    if (!shown) {
        Debug::LogError("RewardsManager: car " + std::to_string(CarId) + " cannot be given: no car is on show");
        return true;
    }
    if (!shown->BuyCarByID(CarId)) {
        garage->ShowNotSaved();
        return false;
    }
    if (MusicController* music = MusicController::Instance.get()) music->Final();
    garage->SelectCar(CarId);
    garage->ShowNotification("CHECK YOUR NEW CAR!");
    return true;
}

bool RewardsManager::RewardsCoins(int coins) {
    Debug::Log("coins reward" + std::to_string(coins));
    GarageUI* garage = GarageUI::instance.get();
    if (!PlayerProfile::AddCoins(coins)) {
        if (garage) garage->ShowNotSaved();
        return false;
    }
    StartCoroutine(AddCoinsDelayed(coins, 1.5f));
    if (MusicController* music = MusicController::Instance.get()) music->Buy();
    if (garage) garage->ShowNotification("COINS ADDED! ENJOY");
    return true;
}

Routine RewardsManager::AddCoinsDelayed(int coins, float delay) {
    co_await WaitForSeconds{delay};
    // PlayerCoins already holds the reward here, so subtracting it gives the starting point of the
    // count: 500 coins plus a reward of 200 make 700, and 500 is passed.
    if (GarageUI* garage = GarageUI::instance.get()) garage->UpdateUICoins(PlayerProfile::PlayerCoins - coins);
    co_await NextFrame{};
}
