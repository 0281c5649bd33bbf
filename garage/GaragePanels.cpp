/*
 * Runs the garage's shop for wheels, paint, plates, spoilers and window tint. Opening a panel sets
 * currentMode, and the shared buy and select buttons later branch on it, so the mode must match
 * the panel in view. Browsing and the paint and tint previews change the spawned car alone, with
 * currentWheel and currentSpoiler holding the item under view. A purchase runs CheckCoins with the
 * change as its action, repeats the change on the offline and online models of currentID, and ends
 * in OpenStoreCar.
 */
#include <string>

#include "core/MusicController.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/TextCase.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/GarageUI.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/PlateHandler.hpp"
#include "garage/WheelCatalogue.hpp"

using namespace engine;

namespace {

constexpr int kPaintPrice = 900;
constexpr int kTintPrice = 500;
constexpr int kPlatePrice = 2000;
constexpr const char* kNoSpoiler = "SPOILER NOT ELEGIBLE FOR THIS CAR";

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

MusicController* Music() { return MusicController::Instance.get(); }

// Gives 0 for an id outside the catalogue, which is fit for a label but not for a sale: BuyWheels
// tests the wheel before it asks for the price.
int WheelPrice(int id) {
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    if (!wheels || id < 0 || id >= static_cast<int>(wheels->wheels.size())) return 0;
    return wheels->wheels[static_cast<size_t>(id)].price;
}

bool SpoilerExists(int id) {
    const PelkChangableSpoiler* spoilers = PelkChangableSpoiler::Instance();
    return spoilers && id >= 0 && id < static_cast<int>(spoilers->spoilerls.size());
}

int SpoilerPrice(int id) {
    return SpoilerExists(id) ? PelkChangableSpoiler::Instance()->spoilerls[static_cast<size_t>(id)].price : 0;
}

std::string Counter(int shown, int total) { return std::to_string(shown) + " / " + std::to_string(total); }

// Null goes through as null here and in PlateOf, so a missing model needs one test, on the result.
CarCustomize* LookOf(GameObject* go) { return go ? go->GetComponent<CarCustomize>() : nullptr; }

PlateHandler* PlateOf(GameObject* go) { return go ? go->GetComponent<PlateHandler>() : nullptr; }

}  // namespace

// ---- camera and panels ----

void GarageUI::OpenPanelSetCamera(int id) {
    // An id outside orbitTargets keeps the camera on its present target; Canvases is compared by
    // index, so its size may differ.
    const bool valid = id >= 0 && id < static_cast<int>(orbitTargets.size());
    if (OrbitCamera* camera = cameraOrbit.get()) {
        // The car, spoiler and tint views turn around the car; the close-ups hold still.
        camera->autoRotate = id == 0 || id == 4 || id == 5;
        if (Transform* target = valid ? orbitTargets[static_cast<size_t>(id)].get() : nullptr) {
            camera->SetTarget(target);
            // The view starts from the target's own rotation, not from the angle the last panel
            // was left at.
            camera->SetCurrentRotation(target->rotation());
        }
    }
    // Opening one canvas closes the others, and an id that matches none closes them all.
    for (size_t i = 0; i < Canvases.size(); ++i)
        if (Canvases[i]) Canvases[i]->SetActive(static_cast<int>(i) == id);
    // A plate type or text tried on and not bought ends with the plate panel.
    if (id != 3)
        if (PlateHandler* plate = ShownPlate()) plate->RestorePlateText();
}

// Either the select button shows, or the price, the lock and the buy button do. Callers pass owned
// as false when no car is shown, so the item then looks locked.
void GarageUI::ShowItemUnderView(Text* counter, const std::string& count, bool owned, int price) {
    if (counter) counter->text = count;
    Show(SelectButton.get(), owned);
    Show(PriceBox(), !owned);
    Show(Locked.get(), !owned);
    Show(BuyButton.get(), !owned);
    if (priceText) priceText->text = std::to_string(price);
}

void GarageUI::OpenWheelStore() {
    currentMode = BuyMode::wheels;
    Show(BackBtn.get(), false);
    Show(DriveButton.get(), false);
    const CarCustomize* car = ShownCar();
    // The record's wheel, or the default one the car wears when the record names no wheel there is.
    if (car && car->SettedData) currentWheel = car->FittedTire();
    ShowItemUnderView(CurrentWHeel.get(), Counter(currentWheel + 1, totalWheels),
                      car && car->CheckTireOwned(currentWheel), WheelPrice(currentWheel));
    OpenPanelSetCamera(1);
    UpdateInfoText(1);
}

// Paint, like tint below, has no owned state, so the buy button shows each time and the price is
// fixed.
void GarageUI::OpenPaintStore() {
    currentMode = BuyMode::paint;
    Show(BackBtn.get(), false);
    Show(DriveButton.get(), false);
    Show(SelectButton.get(), false);
    Show(LockIcon(), false);
    Show(BuyButton.get(), true);
    if (priceText) priceText->text = std::to_string(kPaintPrice);
    OpenPanelSetCamera(2);
    UpdateInfoText(2);
}

void GarageUI::OpenPlate() {
    currentMode = BuyMode::plate;
    Show(BackBtn.get(), false);
    Show(DriveButton.get(), false);
    Show(SelectButton.get(), false);
    Show(Locked.get(), false);
    Show(BuyButton.get(), true);
    Show(PriceBox(), true);
    if (priceText) priceText->text = std::to_string(kPlatePrice);
    // The input opens on the plate the car has, so that editing starts from it.
    if (const CarCustomize* car = ShownCar(); car && car->SettedData && PlateText)
        PlateText->SetText(car->SettedData->PlateText.value_or(""));
    // From here Update copies the input onto the shown plate in each frame, until another method
    // clears the flag, as OpenSpoilers, OpenGlassTint and OpenMenu do.
    PlateEdit = true;
    OpenPanelSetCamera(3);
    UpdateInfoText(3);
}

void GarageUI::OpenSpoilers() {
    const CarCustomize* model = OfflineLook();
    // Tested before anything changes, so a refused car leaves the mode, camera and panel as they
    // were.
    if (model && !model->CanHaveSpoiler) {
        ShowNotification(kNoSpoiler);
        return;
    }
    currentMode = BuyMode::spoiler;
    Show(BackBtn.get(), false);
    Show(DriveButton.get(), false);
    currentSpoiler = model ? model->LastSpoiler : 0;
    if (CurrentSpoiler) CurrentSpoiler->text = Counter(currentSpoiler, totalSpoilers);
    PlateEdit = false;
    OpenPanelSetCamera(4);
    UpdateInfoText(4);
}

void GarageUI::OpenGlassTint() {
    currentMode = BuyMode::tint;
    Show(BackBtn.get(), false);
    Show(DriveButton.get(), false);
    Show(SelectButton.get(), false);
    Show(LockIcon(), false);
    Show(BuyButton.get(), true);
    if (priceText) priceText->text = std::to_string(kTintPrice);
    PlateEdit = false;
    OpenPanelSetCamera(5);
    UpdateInfoText(5);
}

// ---- browsing ----

void GarageUI::NextWheels() {
    // Keeps the modulo below from dividing by zero; 12 wheels at index 11 give 12 % 12 = 0.
    if (totalWheels <= 0) return;
    StepWheels((currentWheel + 1) % totalWheels);
}

void GarageUI::PrevWheels() {
    if (totalWheels <= 0) return;
    // Index 0 counts as totalWheels before the step back: with 12 wheels, 12 - 1 = 11. A negative
    // index wraps the same way.
    StepWheels((currentWheel <= 0 ? totalWheels : currentWheel) - 1);
}

// Sets the wheel that BuyWheels and SelectWheels act on later; nothing is paid here.
void GarageUI::StepWheels(int id) {
    Show(LockIcon(), false);
    currentWheel = id;
    CarCustomize* car = ShownCar();
    ShowItemUnderView(CurrentWHeel.get(), Counter(currentWheel, totalWheels), car && car->CheckTireOwned(currentWheel),
                      WheelPrice(currentWheel));
    // A preview through the car itself, so that the wheel under view wears the car's rim colour;
    // an entry with nothing to fit leaves the wheels as they are.
    if (car) car->ApplyTires(currentWheel);
    if (MusicController* music = Music()) music->ChangeRims();
}

void GarageUI::NextSpoiler() {
    if (totalSpoilers <= 0) return;
    currentSpoiler = (currentSpoiler + 1) % totalSpoilers;
    CarCustomize* car = ShownCar();
    // Tried on for view before it is paid for; BuySpoiler or SelectSpoiler later takes the same
    // currentSpoiler.
    if (car) car->SetSpoiler(currentSpoiler);
    if (MusicController* music = Music()) music->ChangeRims();
    Show(LockIcon(), false);
    ShowItemUnderView(CurrentSpoiler.get(), Counter(currentSpoiler, totalSpoilers),
                      car && car->CheckSpoilerOwned(currentSpoiler), SpoilerPrice(currentSpoiler));
}

void GarageUI::PrevSpoiler() {
    if (totalSpoilers <= 0) return;
    currentSpoiler = (currentSpoiler <= 0 ? totalSpoilers : currentSpoiler) - 1;
    CarCustomize* car = ShownCar();
    Show(LockIcon(), false);
    ShowItemUnderView(CurrentSpoiler.get(), Counter(currentSpoiler, totalSpoilers),
                      car && car->CheckSpoilerOwned(currentSpoiler), SpoilerPrice(currentSpoiler));
    if (car) car->SetSpoiler(currentSpoiler);
    if (MusicController* music = Music()) music->ClickSound();
}

// ---- buy and select ----

void GarageUI::BuyModeSwitch() {
    // There is no default case, so a new BuyMode needs a case here and in SelectModeSwitch;
    // without one the button does nothing.
    switch (currentMode) {
        case BuyMode::wheels:
            BuyWheels();
            break;
        case BuyMode::car:
            BuyCar();
            break;
        case BuyMode::spoiler:
            BuySpoiler();
            break;
        case BuyMode::tint:
            BuyTint();
            break;
        case BuyMode::plate:
            BuyPlate();
            break;
        case BuyMode::paint:
            BuyPaint();
            break;
    }
}

void GarageUI::SelectModeSwitch() {
    switch (currentMode) {
        case BuyMode::wheels:
            Debug::Log("SELECT Wheels");
            SelectWheels();
            break;
        case BuyMode::car:
            SelectCar(true);
            Debug::Log("SELECT CAR");
            break;
        case BuyMode::spoiler:
            SelectSpoiler();
            Debug::Log("SELECT Spoiler");
            break;
        case BuyMode::tint:
            Debug::Log("SELECT Tint");
            break;
        case BuyMode::plate:
            Debug::Log("SELECT Plate");
            break;
        case BuyMode::paint:
            Debug::Log("SELECT Paint");
            // Choosing a paint is buying it, so this goes through CheckCoins as well.
            BuyPaint();
            break;
    }
}

void GarageUI::BuyWheels() {
    CarCustomize* car = ShownCar();
    const int id = currentWheel;
    // An entry with nothing to fit is never paid for.
    if (!car || !CarCustomize::UsableWheel(id)) {
        Debug::LogError("GarageUI: wheel " + std::to_string(id) + " cannot be bought: there is no wheel to fit");
        return;
    }
    if (!CheckCoins(WheelPrice(id), [car, id] { car->BuyTires(id); })) return;
    ShowNotification("PERFECT RIMS ADDED!");
    if (MusicController* music = Music()) music->ClickSound();
    Debug::Log(std::to_string(id) + "GIVES NULL ?");
    // The action has served the shown car; the two models get the same wheel without a second
    // payment, and either may be missing.
    if (CarCustomize* model = OfflineLook()) model->BuyTires(id);
    if (CarCustomize* model = OnlineLook()) model->BuyTires(id);
    OpenStoreCar();
}

void GarageUI::BuyPaint() {
    CarCustomize* car = ShownCar();
    if (!car) return;
    // The action makes the previewed TempColor the car's own colour. The lines below read
    // DefaultColor, so they rely on the action having run when CheckCoins returns true.
    if (!CheckCoins(kPaintPrice, [car] {
            car->DefaultColor = car->TempColor;
            car->ApplyColor(car->DefaultColor);
        }))
        return;
    if (MusicController* music = Music()) music->PaintCar();
    ShowNotification("JUST PAINTED!");
    // The online model only stores the colour; the offline one is repainted as well.
    if (CarCustomize* online = OnlineLook()) online->DefaultColor = car->DefaultColor;
    if (CarCustomize* model = OfflineLook()) {
        model->DefaultColor = car->TempColor;
        model->TempColor = model->DefaultColor;
        model->ApplyColor(car->DefaultColor);
    }
    OpenStoreCar();
}

void GarageUI::BuyPlate() {
    PlateHandler* plate = ShownPlate();
    if (!plate) return;
    // SetPlateAndText takes the kind as a number: 0 for an EU plate, 1 otherwise.
    const int type = plate->IsEuPlate ? 0 : 1;
    const std::string text = PlateText ? PlateText->text() : std::string();
    // text is captured by reference, so the action has to run before this method returns; keeping
    // it for later would leave a dangling reference.
    if (!CheckCoins(kPlatePrice, [plate, type, &text] { plate->SetPlateAndText(type, text, true); })) return;
    if (MusicController* music = Music()) music->ClickSound();
    for (GameObject* model : {OfflineModelOf(currentID), OnlineModelOf(currentID)})
        if (PlateHandler* p = PlateOf(model)) p->SetPlateAndText(type, text, true);
    ShowNotification("PERSONALIZED PLATE!");
    OpenStoreCar();
}

void GarageUI::BuyTint() {
    CarCustomize* car = ShownCar();
    if (!car) return;
    // The tint under preview, alpha included.
    const Color tint = car->TintMaterial ? car->TintMaterial->color() : car->TintColor;
    if (!CheckCoins(kTintPrice, [car, tint] {
            car->TintColor = tint;
            car->ApplyGlassTintColor(tint);
        }))
        return;
    ShowNotification("SUCCESSFUL TINT!");
    if (MusicController* music = Music()) music->PaintCar();
    if (CarCustomize* model = OfflineLook()) model->ApplyGlassTintColor(tint);
    if (CarCustomize* model = OnlineLook()) model->ApplyGlassTintColor(tint);
    OpenStoreCar();
}

void GarageUI::BuySpoiler() {
    CarCustomize* car = ShownCar();
    const int id = currentSpoiler;
    // SpoilerPrice gives 0 for an unknown id, so that id is turned away before the price is asked.
    if (!car || !SpoilerExists(id)) return;
    // Asked again here, ahead of the payment, because OpenSpoilers tests the offline model and not
    // the shown car.
    if (!car->CanHaveSpoiler) {
        ShowNotification(kNoSpoiler);
        return;
    }
    if (!CheckCoins(SpoilerPrice(id), [car, id] { car->BuySpoiler(id); })) return;
    ShowNotification("AMAZING NEW SPOILER!");
    if (MusicController* music = Music()) music->ClickSound();
    if (CarCustomize* model = OfflineLook()) model->BuySpoiler(id);
    car->LastSpoiler = id;
    if (CarCustomize* model = OnlineLook()) model->BuySpoiler(id);
    OpenStoreCar();
}

void GarageUI::SelectWheels() {
    CarCustomize* car = ShownCar();
    const int id = currentWheel;
    // Owning the id is not enough: the catalogue must also have a wheel to fit.
    if (!car || !car->CheckTireOwned(id) || !CarCustomize::UsableWheel(id)) {
        Debug::LogWarning("GarageUI: wheel " + std::to_string(id) + " is not owned; it cannot be selected");
        return;
    }
    ShowNotification("SELECTED RIMS!");
    car->SelectTires(id);
    if (CarCustomize* model = OfflineLook()) model->SelectTires(id);
    OpenStoreCar();
}

void GarageUI::SelectSpoiler() {
    ShowNotification("SELECTED SPOILER!");
    if (CarCustomize* model = OfflineLook()) model->SetDefaultSpoiler(currentSpoiler);
    if (CarCustomize* car = ShownCar()) car->SetDefaultSpoiler(currentSpoiler);
    OpenStoreCar();
}

// ---- without payment ----

void GarageUI::SetEuPlate() {
    if (MusicController* music = Music()) music->ClickSound();
    // No coins are asked for here: the kind goes straight to the shown car and both models.
    for (GameObject* target : PurchaseTargets())
        if (PlateHandler* plate = PlateOf(target)) plate->SetEUPlate();
}

void GarageUI::SetUSAPlate() {
    if (MusicController* music = Music()) music->ClickSound();
    for (GameObject* target : PurchaseTargets())
        if (PlateHandler* plate = PlateOf(target)) plate->SetUSAPlate();
}

// A preview on the shown car alone; BuyPaint carries the colour to the models.
void GarageUI::ApplyTempColor(Color color) {
    if (CarCustomize* car = ShownCar()) car->ApplyTempColor(color);
}

void GarageUI::ApplyGlassColor(Color color) {
    if (CarCustomize* car = ShownCar()) car->ApplyGlassTempTintColor(color);
}

void GarageUI::ApplyWheelColor(Color color) {
    // Each car wears its rims in a material of its own: no wheel model is recoloured for all.
    for (GameObject* target : PurchaseTargets())
        if (CarCustomize* look = LookOf(target)) look->SetWheelColor(color);
}

// Runs each frame while PlateEdit is set, on the shown car only; a missing input gives an empty
// plate text.
void GarageUI::UpdatePlateText() {
    if (PlateHandler* plate = ShownPlate())
        plate->UpdatePlateText(ToUpper(PlateText ? PlateText->text() : std::string()));
}

void GarageUI::Update() {
    if (PlateEdit) UpdatePlateText();
}

// ---- targets ----

CarCustomize* GarageUI::OfflineLook() const { return LookOf(OfflineModelOf(currentID)); }

// Looked up by currentID at each call, so the result follows the carousel and must not be kept
// across a change of car.
CarCustomize* GarageUI::OnlineLook() const { return LookOf(OnlineModelOf(currentID)); }

PlateHandler* GarageUI::ShownPlate() const { return PlateOf(SpawnedCar.get()); }

// Leaves out missing objects, so the callers' loops need no null test of their own; an object may
// still lack the component they want.
std::vector<GameObject*> GarageUI::PurchaseTargets() const {
    std::vector<GameObject*> targets;
    for (GameObject* go : {SpawnedCar.get(), OfflineModelOf(currentID), OnlineModelOf(currentID)})
        if (go) targets.push_back(go);
    return targets;
}
