#include "garage/CarCustomize.hpp"

#include <algorithm>
#include <string>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/WheelCatalogue.hpp"

using engine::Color;

namespace {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Alpha 255 each: one colour per player of the largest room.
constexpr std::array<Color, 6> kWayPointColors{
    Color{52 / 255.f, 186 / 255.f, 1.f},         Color{111 / 255.f, 1.f, 79 / 255.f},
    Color{1.f, 243 / 255.f, 45 / 255.f},         Color{1.f, 158 / 255.f, 35 / 255.f},
    Color{1.f, 40 / 255.f, 180 / 255.f},         Color{107 / 255.f, 81 / 255.f, 1.f},
};

int WheelCount() {
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    return wheels ? static_cast<int>(wheels->wheels.size()) : 0;
}

}  // namespace

CarCustomize::CarCustomize() : SettedData(std::make_shared<Record>()) {}

CarCustomize::CarCustomize(const CarCustomize& o)
    : engine::Behaviour(o),
      carController(o.carController),
      CanHaveSpoiler(o.CanHaveSpoiler),
      IsTestDrive(o.IsTestDrive),
      isCabrio(o.isCabrio),
      Interior(o.Interior),
      Exterior(o.Exterior),
      CarID(o.CarID),
      CarPrice(o.CarPrice),
      BodyOrder(o.BodyOrder),
      DefaultTire(o.DefaultTire),
      DefaultSpoiler(o.DefaultSpoiler),
      DefaultColor(o.DefaultColor),
      TempColor(o.TempColor),
      RimColor(o.RimColor),
      DefaultRimColor(o.DefaultRimColor),
      TintColor(o.TintColor),
      SpecColor(o.SpecColor),
      IsMultiMaterialPaint(o.IsMultiMaterialPaint),
      BodyMultiRenderer(o.BodyMultiRenderer),
      MultiPos(o.MultiPos),
      BodyRenderer(o.BodyRenderer),
      GlassRenderer(o.GlassRenderer),
      IsMultiMaterialGlass(o.IsMultiMaterialGlass),
      GlassMultiRenderer(o.GlassMultiRenderer),
      GlassOrder(o.GlassOrder),
      MultiPosGlass(o.MultiPosGlass),
      BodyMaterial(o.BodyMaterial),
      TintMaterial(o.TintMaterial),
      DriverGo(o.DriverGo),
      DriverBodyMaterials(o.DriverBodyMaterials),
      DriverHelmetMaterials(o.DriverHelmetMaterials),
      SkinsBodyMaterials(o.SkinsBodyMaterials),
      SkinsHelmetMaterials(o.SkinsHelmetMaterials),
      CarModel(o.CarModel),
      speed(o.speed),
      accel(o.accel),
      handle(o.handle),
      brake(o.brake),
      // The copy edits a record of its own, never its model's.
      SettedData(std::make_shared<Record>(o.SettedData ? *o.SettedData : Record{})),
      SpoilerSpawnPoint(o.SpoilerSpawnPoint),
      WayPointColor(o.WayPointColor) {}

void CarCustomize::Awake() {
    PlayerProfile::Load();
    if (auto it = PlayerProfile::CarCustomizationData.find(CarID); it != PlayerProfile::CarCustomizationData.end())
        SettedData = it->second;
    if (!carController) carController = GetComponent<engine::CarController>();
    WayPointColor = kWayPointColors;
}

void CarCustomize::Start() {
    if (auto it = PlayerProfile::CarCustomizationData.find(CarID); it != PlayerProfile::CarCustomizationData.end()) {
        SettedData = it->second;
        if (Contains(SettedData->OwnedTires, SettedData->LastTires)) ApplyWheelAndColor(RimColor, FittedTire());
        else ApplyWheelAndColor(Color::white(), DefaultTire);
        TintColor = {SettedData->TintR, SettedData->TintG, SettedData->TintB, 1.f};
    } else {
        TintColor = Color::black();
        RimColor = Color::white();
        BuyDefTires();
        if (!CanHaveSpoiler) SetSpoiler(0);
    }
    if (HasStoredColor()) {
        DefaultColor = TempColor = {SettedData->BodyR, SettedData->BodyG, SettedData->BodyB, 1.f};
        ApplyColor();
    } else {
        RimColor = Color::white();
        ApplyDefaultColor();
    }
    SetSpoiler(SettedData && Contains(SettedData->OwnedSpoilers, SettedData->LastSpoiler) ? SettedData->LastSpoiler : 0);
    if (!CanHaveSpoiler) SetSpoiler(0);
    ApplyGlassTintColor(TintColor);
    ApplyWheelColor(RimColor);
    if (IsTestDrive && carController) carController->canControl = true;
}

// ---- body colour ----

bool CarCustomize::HasStoredColor() const {
    return SettedData && SettedData->BodyR > 0.f && SettedData->BodyG > 0.f && SettedData->BodyB > 0.f;
}

engine::Material* CarCustomize::BodyMaterialAt(int slot) const {
    engine::MeshRenderer* body = BodyRenderer.get();
    if (!body || slot < 0 || slot >= static_cast<int>(body->sharedMaterials.size())) return nullptr;
    return body->sharedMaterials[static_cast<size_t>(slot)].get();
}

void CarCustomize::PaintBody(Color color, int slot) {
    if (engine::Material* m = BodyMaterialAt(slot)) m->SetMainColor(color);
}

void CarCustomize::ApplyColor(Color color) {
    if (!BodyRenderer) return;
    if (SettedData) {
        SettedData->BodyR = color.r;
        SettedData->BodyG = color.g;
        SettedData->BodyB = color.b;
        if (engine::Material* m = BodyMaterialAt(0)) SettedData->Smooth = m->GetFloat("_Smoothness");
    }
    DefaultColor = color;
    Save();
    PaintBody(DefaultColor, BodyOrder);
}

void CarCustomize::ApplyColor() {
    if (!BodyRenderer) return;
    if (SettedData) {
        DefaultColor.r = SettedData->BodyR;
        DefaultColor.g = SettedData->BodyG;
        DefaultColor.b = SettedData->BodyB;
        if (engine::Material* m = BodyMaterialAt(0)) SettedData->Smooth = m->GetFloat("_Smoothness");
    }
    PaintBody(DefaultColor, BodyOrder);
    Save();
}

void CarCustomize::ApplyDefaultColor() {
    ApplyColor(DefaultColor);
    Save();
}

void CarCustomize::RestoreColor() {
    if (!BodyRenderer) return;
    // The garage opens its car panel before the car's own start has applied the stored paint:
    // a stored colour is shown as it is and never overwritten by the model's colour.
    if (HasStoredColor()) {
        DefaultColor.r = SettedData->BodyR;
        DefaultColor.g = SettedData->BodyG;
        DefaultColor.b = SettedData->BodyB;
        if (engine::Material* m = BodyMaterialAt(0)) m->SetFloat("_Smoothness", SettedData->Smooth);
        PaintBody(DefaultColor, BodyOrder);
        return;
    }
    if (engine::Material* m = BodyMaterialAt(0)) m->SetFloat("_Smoothness", SettedData ? SettedData->Smooth : 1.f);
    if (SettedData) {
        SettedData->BodyR = DefaultColor.r;
        SettedData->BodyG = DefaultColor.g;
        SettedData->BodyB = DefaultColor.b;
    }
    PaintBody(DefaultColor, BodyOrder);
    Save();
}

void CarCustomize::ApplyTempColor(Color color) {
    TempColor = color;
    PaintBody(color, BodyOrder);
}

// ---- glass ----

void CarCustomize::ApplyGlassTintColor(Color color) {
    if (SettedData) {
        SettedData->TintR = color.r;
        SettedData->TintG = color.g;
        SettedData->TintB = color.b;
    }
    TintColor = {color.r, color.g, color.b, TintColor.a};
    const float alpha = TintMaterial ? TintMaterial->color().a : 1.f;
    if (engine::MeshRenderer* glass = GlassRenderer.get(); glass && glass->sharedMaterial())
        glass->sharedMaterial()->SetMainColor({color.r, color.g, color.b, alpha});
    Save();
}

// ---- wheels ----

int CarCustomize::FittedTire() const {
    const int wanted = SettedData ? SettedData->LastTires : DefaultTire;
    if (wanted >= 0 && wanted < WheelCount()) return wanted;
    if (!tireWarned_)
        engine::Debug::LogWarning(CarModel + ": wheel " + std::to_string(wanted) +
                                  " is not in the wheel catalogue; the default wheel is fitted");
    tireWarned_ = true;
    return DefaultTire;
}

const engine::GameObject* CarCustomize::WheelModel(int TireID) const {
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    if (!wheels || TireID < 0 || TireID >= static_cast<int>(wheels->wheels.size())) {
        engine::Debug::LogWarning(CarModel + ": wheel " + std::to_string(TireID) + " is not in the wheel catalogue");
        return nullptr;
    }
    return wheels->wheels[static_cast<size_t>(TireID)].wheel.get();
}

void CarCustomize::ColorRimOf(int TireID, Color color) const {
    const engine::GameObject* wheel = WheelModel(TireID);
    if (!wheel || wheel->transform()->childCount() < 2) return;
    auto* rim = wheel->transform()->GetChild(1)->gameObject()->GetComponent<engine::MeshRenderer>();
    if (rim && rim->sharedMaterial()) rim->sharedMaterial()->SetMainColor(color);
}

void CarCustomize::ApplyTires(int TireID) {
    const engine::GameObject* wheel = WheelModel(TireID);
    auto* car = GetComponent<engine::CarController>();
    if (wheel && car) car->ChangeWheels(wheel, true);
}

void CarCustomize::ApplyWheelAndColor(Color color, int TireID) {
    ColorRimOf(TireID, color);
    const engine::GameObject* wheel = WheelModel(TireID);
    if (wheel && carController) carController->ChangeWheels(wheel, true);
}

void CarCustomize::ApplyWheelColor(Color color) {
    ColorRimOf(FittedTire(), color);
    RimColor = color;
}

void CarCustomize::BuyDefTires() {
    LastTires = DefaultTire;
    if (SettedData) {
        SettedData->LastTires = DefaultTire;
        SettedData->OwnedTires.push_back(DefaultTire);
    }
    ApplyWheelAndColor(Color::white(), DefaultTire);
    Save();
}

// ---- spoilers and driver ----

void CarCustomize::SetSpoiler(int id) {
    engine::Transform* point = SpoilerSpawnPoint.get();
    if (!point) return;
    if (!CanHaveSpoiler) {
        for (engine::Transform* child : point->children()) child->gameObject()->SetActive(false);
        return;
    }
    const PelkChangableSpoiler* spoilers = PelkChangableSpoiler::Instance();
    const int entries = spoilers ? static_cast<int>(spoilers->spoilerls.size()) : 0;
    for (int k = 0; k < entries && k < point->childCount(); ++k) point->GetChild(k)->gameObject()->SetActive(k == id);
}

void CarCustomize::SetDriverMaterials(int id) {
    const int skins = static_cast<int>(std::min(SkinsBodyMaterials.size(), SkinsHelmetMaterials.size()));
    if (skins == 0) return;
    if (id < 0 || id >= skins) {
        engine::Debug::LogWarning(CarModel + ": driver skin " + std::to_string(id) + " does not exist; skin 0 is used");
        id = 0;
    }
    for (size_t i = 0; i < DriverBodyMaterials.size(); ++i) {
        if (auto* body = DriverBodyMaterials[i].get()) body->SetMaterial(SkinsBodyMaterials[static_cast<size_t>(id)]);
        if (i < DriverHelmetMaterials.size())
            if (auto* helmet = DriverHelmetMaterials[i].get()) helmet->SetMaterial(SkinsHelmetMaterials[static_cast<size_t>(id)]);
    }
}

void CarCustomize::SetDriverMaterials() { SetDriverMaterials(PrefKeys::DriverSkin.Get()); }

// ---- ownership ----

bool CarCustomize::CheckCarOwned(int id) const { return PlayerProfile::CarCustomizationData.count(id) != 0; }

bool CarCustomize::CheckCarOwned() const { return CheckCarOwned(CarID); }

bool CarCustomize::CheckTireOwned(int id) const { return SettedData && Contains(SettedData->OwnedTires, id); }

bool CarCustomize::CheckSpoilerOwned(int id) const { return SettedData && Contains(SettedData->OwnedSpoilers, id); }

bool CarCustomize::IsTiresOwned() const { return CheckTireOwned(LastTires); }

bool CarCustomize::IsSpoilerOwned() const { return CheckSpoilerOwned(LastSpoiler); }

void CarCustomize::BuyCar() {
    if (!SettedData) SettedData = std::make_shared<Record>();
    // A car model keeps a record of its own: the stored one is a copy of it.
    PlayerProfile::CarCustomizationData[CarID] = SpawnedCar() ? SettedData : std::make_shared<Record>(*SettedData);
    Save();
}

void CarCustomize::ForcedBuyCar() {
    if (!CheckCarOwned()) BuyCar();
}

void CarCustomize::Save() {
    if (SpawnedCar() && SettedData && CheckCarOwned()) PlayerProfile::CarCustomizationData[CarID] = SettedData;
    PlayerProfile::Save();
}
