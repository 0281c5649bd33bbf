/*
 * Sets the garage up and keeps one spawned car on show. Awake resets global settings and stored
 * mode flags and loads the profile, which FirstAppOpen and Start build on. Start settles currentID
 * before it spawns that car, and the panel steps after it read both. SpawnedCar is the shared
 * state: ShownCar derives the customisation component from it and yields null when there is no
 * car, so the callers here test the result. The catalogue lookups near the end check their index
 * and return models to copy from, not cars on show.
 */
#include "garage/GarageUI.hpp"

#include <string>

#include "core/AdsManager.hpp"
#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/WheelCatalogue.hpp"
#include "levels/LevelScript.hpp"

using namespace engine;

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void GarageUI::Awake() {
    instance = this;
    // The test-drive car serves one drive only.
    PrefKeys::IsTestCar.Delete();
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    Time::timeScale = 1.f;
    Application::targetFrameRate = 300;
    currentMode = BuyMode::car;
    PrefKeys::NextScene.Delete();
    // Must come before FirstAppOpen, which reads the balance and adds the first coins to it.
    PlayerProfile::Load();
    FirstAppOpen();
    PrefKeys::IsOffline.Delete();
    PrefKeys::FreeRideMode.Set(0);
    vornickNetworkManager = FindObjectOfType<VornickNetworkManager>();
}

void GarageUI::FirstAppOpen() {
    if (PrefKeys::first.Has()) return;
    Show(PlayerNameUI, true);
    PrefKeys::Gradual.Set(1);
    PrefKeys::ArrowsButtons.Set(1);
    if (MusicController* music = MusicController::Instance.get()) music->SetVolume(0.7f);
    // Read before AddCoins changes the balance, so that the coin text can count up from the old
    // amount.
    const int before = PlayerProfile::PlayerCoins;
    if (!PlayerProfile::AddCoins(2000)) {
        // Not marked as given, so that the next start gives it again.
        ShowNotSaved();
        return;
    }
    UpdateUICoins(before);
    PrefKeys::first.Set();
}

void GarageUI::Start() {
    HandOverOnlineWidgets();
    if (AdsManager* ads = AdsManager::instance.get()) ads->DestroyBannerAd();
    StartCoroutine(FadeIn());
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    totalWheels = wheels ? static_cast<int>(wheels->wheels.size()) : 0;
    const PelkChangableSpoiler* spoilers = PelkChangableSpoiler::Instance();
    totalSpoilers = spoilers ? static_cast<int>(spoilers->spoilerls.size()) : 0;

    const int stored = PrefKeys::LastSelectedCar.Get();
    // With 5 cars, a stored 7 becomes 0 and is written back below. With an empty catalogue the
    // result is 0 as well, but the stored value is left alone.
    currentID = CurrentCarOrFirst(stored);
    // The level loader reads the same key: it must name a car that exists and is the player's.
    if (currentID != stored && CarCount() > 0) PrefKeys::LastSelectedCar.Set(currentID);
    // Everything below that asks for ShownCar depends on this spawn.
    SpawnShownCar();
    CarCustomize* car = ShownCar();
    if (car && car->IsCarOwned()) CopyColorToOnlineModel();
    // CurrentCarOrFirst falls back to car 0 without asking whether it is owned, so an unowned car
    // 0 goes through BuyCar here.
    if (car && currentID == 0 && !car->IsCarOwned()) BuyCar();
    ShowOwnership();
    if (car && priceText) priceText->text = std::to_string(car->CarPrice);
    RefreshSpecs(231.5f, false);
    SetInformationUI();
    OpenStoreCar();
    MusicController* music = MusicController::Instance.get();
    if (music) music->FadeInNewMusicPlayer(0, 0.4f, 0.005f);
    if (LevelScript* levels = LevelScript::Instance()) levels->GetLevelData();
    else Debug::LogError("GarageUI: no level catalogue to refresh");
    if (music) music->RewardLoop(false);
}

const MethodTable* GarageUI::GetMethodTable() const {
    // ShowNotification passes this name to Invoke as a string; renaming the method means changing
    // both strings.
    static const MethodTable table = MakeMethodTable<GarageUI>({{"CloseNotification", &GarageUI::CloseNotification}});
    return &table;
}

void GarageUI::OpenStoreCar() {
    PlateEdit = false;
    if (PrefKeys::IsOffline.Has()) PrefKeys::IsOffline.Delete();
    Show(DriveButton, false);
    CarCustomize* car = ShownCar();
    GameObject* priceBox = PriceBox();
    if (car && car->IsCarOwned()) {
        Show(SelectButton, true);
        Show(BuyButton, false);
        Show(Locked, false);
        if (priceBox) priceBox->SetActive(false);
        // The bool argument picks the overload that makes the shown car current; an int would show
        // another car instead. This runs only when the shown car already is the stored one.
        if (car->CarID == PrefKeys::LastSelectedCar.Get()) SelectCar(false);
    } else {
        Show(SelectButton, false);
        Show(BuyButton, true);
    }
    Show(BackBtn, false);
    Show(BackBtn, true);
    if (car) car->RestoreColor();
    currentMode = BuyMode::car;
    // The wheel panel starts browsing from the wheel the car has on, not from the one last viewed
    // on another car.
    if (car) currentWheel = car->LastTires;
    OpenPanelSetCamera(0);
    UpdateInfoText(0);
}

void GarageUI::RestoreCar() {
    if (!SpawnedCar) return;
    // The new car comes from currentID, so the comparison below is made with the fresh component,
    // not the one being destroyed.
    SpawnShownCar();
    if (CarCustomize* car = ShownCar(); car && car->CarID == PrefKeys::LastSelectedCar.Get()) SelectCar(false);
}

void GarageUI::TurnOnOffLights() {
    if (MusicController* music = MusicController::Instance.get()) music->LightsSwitch();
    CarController* controller = SpawnedCar ? SpawnedCar->GetComponent<CarController>() : nullptr;
    if (!controller) return;
    // Each beam flips on its own: if one is on and the other off, they swap rather than both going
    // the same way.
    controller->highBeamHeadLightsOn = !controller->highBeamHeadLightsOn;
    controller->lowBeamHeadLightsOn = !controller->lowBeamHeadLightsOn;
}

void GarageUI::ChangeTitleText(int id) {
    Text* text = Title ? Title->GetComponentInChildren<Text>(true) : nullptr;
    // An id without a title leaves the text as it is.
    if (text && id >= 0 && id < static_cast<int>(Titles.size())) text->text = Titles[static_cast<size_t>(id)];
}

GameObject* GarageUI::PriceBox() const {
    Transform* box = priceText ? priceText->transform()->parent() : nullptr;
    return box ? box->gameObject() : nullptr;
}

GameObject* GarageUI::LockIcon() const {
    // Child 1 exists only from two children on, hence the test for more than 1.
    return Locked && Locked->transform()->childCount() > 1 ? Locked->transform()->GetChild(1)->gameObject() : nullptr;
}

CarCustomize* GarageUI::ShownCar() const { return SpawnedCar ? SpawnedCar->GetComponent<CarCustomize>() : nullptr; }

int GarageUI::CarCount() const { return allowedCar ? static_cast<int>(allowedCar->cars.size()) : 0; }

GameObject* GarageUI::OfflineModelOf(int id) const {
    if (!allowedCar || id < 0 || id >= static_cast<int>(allowedCar->cars.size())) return nullptr;
    return allowedCar->cars[static_cast<size_t>(id)].car.get();
}

GameObject* GarageUI::OnlineModelOf(int id) const {
    if (!allowedCarOnline || id < 0 || id >= static_cast<int>(allowedCarOnline->cars.size())) return nullptr;
    return allowedCarOnline->cars[static_cast<size_t>(id)].car.get();
}

int GarageUI::CarIndexOrFirst(int id, const char* what) const {
    // With an empty catalogue no id passes and 0 is returned all the same, so the result still
    // needs the range check in OfflineModelOf. The what text only names the value in the log.
    if (id >= 0 && id < CarCount()) return id;
    Debug::LogWarning(std::string(what) + " " + std::to_string(id) + " is not in the car catalogue; car 0 is shown");
    return 0;
}

int GarageUI::CurrentCarOrFirst(int id) const {
    // An id outside the catalogue has been replaced and logged by now, so the ownership test skips
    // it. Id 0 skips it too, being the fallback itself; an unowned 3 inside the catalogue gives 0.
    const int inCatalogue = CarIndexOrFirst(id, "LastSelectedCar");
    // Preferences that outlived their progress file may name a car the player no longer owns.
    if (inCatalogue == id && id != 0 && !PlayerProfile::IsCarOwned(id)) {
        Debug::LogWarning("LastSelectedCar " + std::to_string(id) + " is not an owned car; car 0 is shown");
        return 0;
    }
    return inCatalogue;
}

void GarageUI::SpawnShownCar() {
    if (SpawnedCar) Destroy(SpawnedCar.get());
    // Cleared before the model lookup, so that a missing model leaves ShownCar null instead of
    // pointing at the car just destroyed.
    SpawnedCar = nullptr;
    GameObject* model = OfflineModelOf(currentID);
    if (!model) {
        Debug::LogError("GarageUI: car " + std::to_string(currentID) + " has no model in the car catalogue");
        return;
    }
    GameObject* car = Instantiate(model, SpawnPoint.get());
    SpawnedCar = car;
    if (auto* controller = car->GetComponent<CarController>()) controller->engineRunning = true;
}

void GarageUI::CopyColorToOnlineModel() {
    CarCustomize* car = ShownCar();
    GameObject* online = OnlineModelOf(currentID);
    CarCustomize* model = online ? online->GetComponent<CarCustomize>() : nullptr;
    // Writes to the catalogue's online model itself, not to a spawned copy. Nothing happens when
    // either side has no CarCustomize.
    if (car && model) model->DefaultColor = car->DefaultColor;
}
