/*
 * Dresses a car in its paint, rims, glass tint, spoiler, plate and driver skin, and keeps those
 * choices in a record. Awake swaps the car's own record for the profile's when the car is owned;
 * Start then picks the remote, online or offline path. Methods that make a choice last change the
 * record first and call Save after, while the temporary ones touch only what is seen. Since an
 * owned car shares its record object with PlayerProfile, an edit to SettedData is at once an edit
 * to the profile's data.
 */
#include "garage/CarCustomize.hpp"

#include <algorithm>
#include <string>

#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/PlateHandler.hpp"
#include "garage/WheelCatalogue.hpp"
#include "online/NetworkCustomize.hpp"
#include "online/Test.hpp"

using engine::Color;

namespace {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Alpha 255 each: one colour per player of the largest room.
constexpr std::array<Color, 6> kWayPointColors{
    Color{52 / 255.f, 186 / 255.f, 1.f}, Color{111 / 255.f, 1.f, 79 / 255.f}, Color{1.f, 243 / 255.f, 45 / 255.f},
    Color{1.f, 158 / 255.f, 35 / 255.f}, Color{1.f, 40 / 255.f, 180 / 255.f}, Color{107 / 255.f, 81 / 255.f, 1.f},
};

Color Opaque(float r, float g, float b) { return {r, g, b, 1.f}; }

// HasStoredColor and HasStoredRimColor take a channel of 0 as no colour at all, so body and rim
// channels go into the record no lower than kLeastChannel. Pure red (1, 0, 0) would otherwise be
// lost at the next start.
float Floored(float channel) { return std::max(channel, CarCustomize::kLeastChannel); }

// Played through WhenSaved: inside a payment, only once the payment is saved.
void BuySound() {
    if (MusicController* music = MusicController::Instance.get()) music->Buy();
}

// Colour of material slot `slot` of `renderer`, when it has one.
void SetSlotColor(engine::MeshRenderer* renderer, int slot, Color color) {
    // Paints the shared material, so each renderer that holds the same material object changes
    // with it. A slot out of range is skipped.
    if (!renderer || slot < 0 || slot >= static_cast<int>(renderer->sharedMaterials.size())) return;
    if (const engine::MaterialPtr& m = renderer->sharedMaterials[static_cast<size_t>(slot)]) m->SetMainColor(color);
}

// A missing slot gives an empty name, so two missing slots compare as equal.
std::string SlotName(const engine::MeshRenderer* renderer, int slot) {
    if (!renderer || slot < 0 || slot >= static_cast<int>(renderer->sharedMaterials.size())) return {};
    const engine::MaterialPtr& m = renderer->sharedMaterials[static_cast<size_t>(slot)];
    return m ? m->name : std::string();
}

int WheelCount() {
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    return wheels ? static_cast<int>(wheels->wheels.size()) : 0;
}

}  // namespace

// The record starts outside the profile and gets there only through a purchase.
CarCustomize::CarCustomize() : SettedData(std::make_shared<Record>()) {}

// LastTires, LastSpoiler and the cached rim material are left out on purpose of the list, so the
// copy starts with their defaults and makes a rim material of its own. A new field must be added
// here by hand or copies lose it.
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

// The profile has to be loaded before the lookup, or an owned car would keep its blank record.
void CarCustomize::Awake() {
    PlayerProfile::Load();
    TakeStoredRecord();
    if (!carController) carController = GetComponent<engine::CarController>();
    WayPointColor = kWayPointColors;
}

// On a hit SettedData is the profile's own object, not a copy. On a miss the car keeps the record
// it has, so SettedData is left unchanged.
bool CarCustomize::TakeStoredRecord() {
    auto it = PlayerProfile::CarCustomizationData.find(CarID);
    if (it == PlayerProfile::CarCustomizationData.end()) return false;
    SettedData = it->second;
    return true;
}

// Awake looks records up by CarID alone, so another player's car may hold this player's record.
// That is why a car without authority gets neither of the other two starts: they would dress it in
// this player's parts.
void CarCustomize::Start() {
    const NetworkCustomize* network = GetComponent<NetworkCustomize>();
    if (network && !network->hasAuthority()) StartRemoteCar();
    else if (network) StartOwnOnlineCar();
    else StartOfflineCar();
}

void CarCustomize::StartRemoteCar() { engine::Debug::Log("TIENE AUTH CAR CUSTOMIZE " + gameObject()->name); }

void CarCustomize::ColorWayPoints() const {
    size_t i = 0;
    for (const ::Test* player : engine::FindObjectsOfType<::Test>()) {
        if (i >= WayPointColor.size()) break;
        if (auto* marker = player->GetComponent<engine::WaypointIndicator>())
            marker->boundaryBoxColor = marker->onScreenSpriteColor = marker->offScreenSpriteColor = WayPointColor[i];
        // Counts players with or without a marker, so colours follow the order in which players
        // are found. Players past the last colour keep the marker they have.
        ++i;
    }
}

void CarCustomize::StartOwnOnlineCar() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != "VsCarsScene") ColorWayPoints();
    PlayerProfile::Load();
    // Taken again so that SettedData is the record the profile holds after this load.
    TakeStoredRecord();
    // Online a fitted wheel 0 reads as "none chosen": the default wheel shows.
    ApplyTires(SettedData && SettedData->LastTires >= 1 ? SettedData->LastTires : DefaultTire);
    SetSpoiler(SettedData ? SettedData->LastSpoiler : 0);
    // The online model's colour stands for the player's paint, but right after a start it may
    // still be the model's own: a stored paint wins, and the model's colour is stored only when
    // none is.
    if (HasStoredColor()) {
        DefaultColor = TempColor = Opaque(SettedData->BodyR, SettedData->BodyG, SettedData->BodyB);
        ApplyColor();
    } else {
        ApplyDefaultColor();
    }
    if (HasStoredRimColor()) RimColor = Opaque(SettedData->RimR, SettedData->RimG, SettedData->RimB);
    ApplyWheelColor(RimColor);
    ApplyGlassTintColor(SettedData ? Opaque(SettedData->TintR, SettedData->TintG, SettedData->TintB) : Color::black());
    // The plate handler leaves an online car's plate to its owner, and the owner is this peer.
    ShowStoredPlate();
}

// The steps build on each other: wheels first, then paint, spoiler and glass, with the rim colour
// last. An owned car reads its choices from the record; another gets black glass, white rims and
// its default wheel.
void CarCustomize::StartOfflineCar() {
    const bool owned = TakeStoredRecord();
    // The stored rim colour is the player's; the model's RimColor only lasts the run.
    const bool storedRim = owned && HasStoredRimColor();
    if (owned) {
        if (storedRim) RimColor = Opaque(SettedData->RimR, SettedData->RimG, SettedData->RimB);
        // A stored wheel that is not among the owned ones is not fitted; the default wheel takes
        // its place.
        if (Contains(SettedData->OwnedTires, SettedData->LastTires)) ApplyWheelAndColor(RimColor, FittedTire());
        else ApplyWheelAndColor(Color::white(), DefaultTire);
        TintColor = Opaque(SettedData->TintR, SettedData->TintG, SettedData->TintB);
    } else {
        TintColor = Color::black();
        RimColor = Color::white();
        // Prepares the car's own record with the default wheel. Save keeps that record out of the
        // profile while the car is not owned, and BuyCar later stores it with the wheel in it.
        BuyDefTires();
        if (!CanHaveSpoiler) SetSpoiler(0);
    }
    if (HasStoredColor()) {
        DefaultColor = TempColor = Opaque(SettedData->BodyR, SettedData->BodyG, SettedData->BodyB);
        ApplyColor();
    } else {
        // A car without stored paint has its rims reset to white too, unless a rim colour was
        // stored by itself.
        if (!storedRim) RimColor = Color::white();
        ApplyDefaultColor();
    }
    ShowStoredPlate();
    SetSpoiler(SettedData && Contains(SettedData->OwnedSpoilers, SettedData->LastSpoiler) ? SettedData->LastSpoiler
                                                                                          : 0);
    if (!CanHaveSpoiler) SetSpoiler(0);
    ApplyGlassTintColor(TintColor);
    // Has to follow the wheel calls above, which may have painted the rims white without touching
    // RimColor: a stored red is put back here.
    ApplyWheelColor(RimColor);
    SetDriverMaterials();
    if (IsTestDrive && carController) carController->canControl = true;
}

// The strings are the lookup keys, apart from the member names, so renaming a member must not
// change its string.
std::optional<engine::NamedFields::Field> CarCustomize::FieldNamed(std::string_view name) {
    static const engine::FieldEntry<CarCustomize> table[] = {
        {"DefaultColor", &CarCustomize::DefaultColor},
        {"TempColor", &CarCustomize::TempColor},
        {"RimColor", &CarCustomize::RimColor},
        {"DefaultRimColor", &CarCustomize::DefaultRimColor},
        {"TintColor", &CarCustomize::TintColor},
        {"CanHaveSpoiler", &CarCustomize::CanHaveSpoiler},
        {"CarID", &CarCustomize::CarID},
        {"CarPrice", &CarCustomize::CarPrice},
        {"DefaultTire", &CarCustomize::DefaultTire},
        {"speed", &CarCustomize::speed},
        {"accel", &CarCustomize::accel},
        {"handle", &CarCustomize::handle},
        {"brake", &CarCustomize::brake},
    };
    return engine::FindField<CarCustomize>(*this, table, name);
}

// ---- body colour ----

bool CarCustomize::HasStoredColor() const {
    // One channel at 0 is enough to make the whole colour count as not stored.
    return SettedData && SettedData->BodyR > 0.f && SettedData->BodyG > 0.f && SettedData->BodyB > 0.f;
}

bool CarCustomize::HasStoredRimColor() const {
    return SettedData && SettedData->RimR > 0.f && SettedData->RimG > 0.f && SettedData->RimB > 0.f;
}

engine::Material* CarCustomize::BodyMaterialAt(int slot) const {
    engine::MeshRenderer* body = BodyRenderer.get();
    if (!body || slot < 0 || slot >= static_cast<int>(body->sharedMaterials.size())) return nullptr;
    return body->sharedMaterials[static_cast<size_t>(slot)].get();
}

// The rule only decides the slot of the first renderer; the rest use MultiPos. With BodyOrder 1
// and MultiPos 2, Stored paints slot 1 of the first renderer and Preview slot 2. Bought paints
// slot 0 if slots 0 and 1 hold materials of the same name, and slot 2 if not.
void CarCustomize::PaintBody(Color color, PaintRule rule) {
    if (!IsMultiMaterialPaint) {
        SetSlotColor(BodyRenderer.get(), BodyOrder, color);
        return;
    }
    // The first renderer of a multi-material body may carry the paint in another slot than the rest.
    int first = MultiPos;
    if (rule == PaintRule::Stored) first = BodyOrder;
    if (rule == PaintRule::Bought)
        first = SlotName(BodyRenderer.get(), 0) == SlotName(BodyRenderer.get(), BodyOrder) ? 0 : MultiPos;
    for (size_t i = 0; i < BodyMultiRenderer.size(); ++i)
        SetSlotColor(BodyMultiRenderer[i].get(), i == 0 ? first : MultiPos, color);
}

void CarCustomize::StoreBodyColor(Color color) {
    if (!SettedData) return;
    SettedData->BodyR = Floored(color.r);
    SettedData->BodyG = Floored(color.g);
    SettedData->BodyB = Floored(color.b);
}

// For a newly chosen paint: the record takes the colour and the material's present smoothness,
// then the body is painted. The record holds the floored channels while DefaultColor keeps the
// exact ones, so the two can differ slightly until the record is next read back. Without a body
// renderer nothing is stored.
void CarCustomize::ApplyColor(Color color) {
    if (!BodyRenderer) return;
    if (SettedData) {
        StoreBodyColor(color);
        if (engine::Material* m = BodyMaterialAt(0)) SettedData->Smooth = m->GetFloat("_Smoothness");
    }
    DefaultColor = color;
    Save();
    PaintBody(DefaultColor, PaintRule::Bought);
}

// The opposite direction of the overload above: the record decides and the car follows. Both
// starts call it only once HasStoredColor is true, because DefaultColor takes the record's
// channels even when they hold no paint.
void CarCustomize::ApplyColor() {
    if (!BodyRenderer) return;
    if (SettedData) {
        DefaultColor.r = SettedData->BodyR;
        DefaultColor.g = SettedData->BodyG;
        DefaultColor.b = SettedData->BodyB;
        // The smoothness bought with a stored paint goes back on the material; without one, the
        // material's own is what the record takes.
        if (engine::Material* m = BodyMaterialAt(0)) {
            if (HasStoredColor()) m->SetFloat("_Smoothness", SettedData->Smooth);
            else SettedData->Smooth = m->GetFloat("_Smoothness");
        }
    }
    PaintBody(DefaultColor, PaintRule::Stored);
    Save();
}

void CarCustomize::ApplyDefaultColor() {
    ApplyColor(DefaultColor);
    // Still saves when the car has no body renderer, in which case ApplyColor returns before its
    // own Save.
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
        // Only shows what is already stored, so this path ends without a Save.
        PaintBody(DefaultColor, PaintRule::Bought);
        return;
    }
    // A record that holds no paint holds no smoothness either (a first car is bought before its
    // start stores either): it takes the material's, as a paint purchase would.
    if (engine::Material* m = BodyMaterialAt(0)) {
        if (SettedData) SettedData->Smooth = m->GetFloat("_Smoothness");
        else m->SetFloat("_Smoothness", 1.f);
    }
    StoreBodyColor(DefaultColor);
    PaintBody(DefaultColor, PaintRule::Bought);
    Save();
}

// A preview: DefaultColor and the record keep the former paint, which RestoreColor reads.
void CarCustomize::ApplyTempColor(Color color) {
    TempColor = color;
    PaintBody(color, PaintRule::Preview);
}

void CarCustomize::ApplyNewTempColor(Color color, float smooth) {
    engine::MeshRenderer* body = BodyRenderer.get();
    if (!body) return;
    // The range and null tests on BodyMaterial belong to this choice, since the loop below indexes
    // it with MultiPos unchecked. A multi-material body that fails any of them is painted like a
    // single one.
    const bool multi = IsMultiMaterialPaint && SlotName(body, 0) == SlotName(body, BodyOrder) && MultiPos >= 0 &&
                       MultiPos < static_cast<int>(BodyMaterial.size()) && BodyMaterial[static_cast<size_t>(MultiPos)];
    auto dress = [&](engine::Material& m) {
        m.SetMainColor(color);
        m.SetFloat("_Smoothness", smooth);
    };
    if (!multi) {
        dress(*body->material());
        return;
    }
    // Each renderer a copy of its own, so another player's paint stays on that player's car.
    for (const auto& renderer : BodyMultiRenderer) {
        if (!renderer) continue;
        // The copy is set first, so the colour and smoothness go on it and the entry in
        // BodyMaterial stays as it was.
        renderer->SetMaterial(std::make_shared<engine::Material>(*BodyMaterial[static_cast<size_t>(MultiPos)]));
        dress(*renderer->sharedMaterial());
    }
}

// ---- glass ----

void CarCustomize::PaintGlass(Color color, bool ownCopies) {
    // The alpha comes from TintMaterial and not from the colour, so a tint changes the hue of the
    // glass but not how clear it is.
    const float alpha = TintMaterial ? TintMaterial->color().a : 1.f;
    const Color tint{color.r, color.g, color.b, alpha};
    if (!IsMultiMaterialGlass) {
        engine::MeshRenderer* glass = GlassRenderer.get();
        if (!glass || !glass->sharedMaterial()) return;
        (ownCopies ? glass->material() : glass->sharedMaterial())->SetMainColor(tint);
        return;
    }
    for (size_t i = 0; i < GlassMultiRenderer.size(); ++i) {
        engine::MeshRenderer* glass = GlassMultiRenderer[i].get();
        // Has to come before SetSlotColor, which writes to whatever material the renderer holds at
        // that moment.
        if (glass && ownCopies) glass->materials();  // asking for them gives the renderer its own copies
        SetSlotColor(glass, i == 0 ? GlassOrder : MultiPosGlass, tint);
    }
}

// The channels are stored as they are, without the floor used for paint: black is an ordinary
// tint, and no test reads 0 as missing here.
void CarCustomize::ApplyGlassTintColor(Color color) {
    if (SettedData) {
        SettedData->TintR = color.r;
        SettedData->TintG = color.g;
        SettedData->TintB = color.b;
    }
    TintColor = {color.r, color.g, color.b, TintColor.a};
    PaintGlass(color);
    Save();
}

void CarCustomize::ApplyGlassTempTintColor(Color color) {
    // Another player's tint goes on that car's own glass: a car of the same model beside it, the
    // player's own among them, keeps its tint.
    const NetworkCustomize* network = GetComponent<NetworkCustomize>();
    PaintGlass(color, network && !network->hasAuthority());
    if (IsMultiMaterialGlass && !GlassMultiRenderer.empty() && GlassMultiRenderer[0])
        engine::Debug::Log(GlassMultiRenderer[0]->gameObject()->name);
}

// ---- wheels ----

int CarCustomize::FittedTire() const {
    // A wheel outside the catalogue falls back to DefaultTire: with 40 wheels, 39 passes and 40
    // does not. The warning comes once per car object. DefaultTire itself is not tested here but
    // later, in UsableWheel.
    const int wanted = SettedData ? SettedData->LastTires : DefaultTire;
    if (wanted >= 0 && wanted < WheelCount()) return wanted;
    if (!tireWarned_)
        engine::Debug::LogWarning(CarModel + ": wheel " + std::to_string(wanted) +
                                  " is not in the wheel catalogue; the default wheel is fitted");
    tireWarned_ = true;
    return DefaultTire;
}

namespace {

// A wheel model keeps its rim as the second child, so one with fewer than two children has none.
engine::MeshRenderer* RimOf(const engine::GameObject* wheel) {
    if (!wheel || wheel->transform()->childCount() < 2) return nullptr;
    return wheel->transform()->GetChild(1)->gameObject()->GetComponent<engine::MeshRenderer>();
}

}  // namespace

// BuyTires and SelectTires ask this before they change anything, so a wheel that cannot be fitted
// never reaches the record through them.
const engine::GameObject* CarCustomize::UsableWheel(int TireID) {
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    if (!wheels || TireID < 0 || TireID >= static_cast<int>(wheels->wheels.size())) {
        engine::Debug::LogWarning("Wheel " + std::to_string(TireID) + " is not in the wheel catalogue");
        return nullptr;
    }
    const engine::GameObject* wheel = wheels->wheels[static_cast<size_t>(TireID)].wheel.get();
    // RimOf also returns null for a null wheel, so this one test covers an entry without a model.
    if (!RimOf(wheel)) {
        engine::Debug::LogWarning("Wheel " + std::to_string(TireID) +
                                  " of the wheel catalogue has no model with a rim");
        return nullptr;
    }
    return wheel;
}

// Looks the controller up when the field is empty, so wheel calls also work before Awake has
// filled it.
engine::CarController* CarCustomize::Controller() const {
    return carController ? carController.get() : GetComponent<engine::CarController>();
}

// Made on first use and then kept. The four rims share this one object, so a single SetMainColor
// recolours them all, and being a copy it leaves the material it was made from unchanged.
engine::MaterialPtr CarCustomize::RimMaterial() {
    if (rimMaterial_) return rimMaterial_;
    // Starts as the rim this car was built with.
    engine::MaterialPtr start;
    if (const engine::CarController* car = Controller())
        if (const engine::Transform* pivot = car->FrontLeftWheelTransform.get(); pivot && pivot->childCount() > 0)
            if (const engine::MeshRenderer* rim = RimOf(pivot->GetChild(pivot->childCount() - 1)->gameObject()))
                start = rim->sharedMaterial();
    rimMaterial_ = start ? std::make_shared<engine::Material>(*start) : engine::MakeMaterial("Rim");
    rimMaterial_->name = CarModel + " Rim";
    return rimMaterial_;
}

// Needed after each wheel change, because new wheels arrive with the material of their own model.
// A pivot without a wheel is skipped.
void CarCustomize::DressRims() {
    const engine::CarController* car = Controller();
    if (!car) return;
    const engine::MaterialPtr rim = RimMaterial();
    for (const auto* slot : {&car->FrontLeftWheelTransform, &car->FrontRightWheelTransform,
                             &car->RearLeftWheelTransform, &car->RearRightWheelTransform}) {
        const engine::Transform* pivot = slot->get();
        // The newest child is the fitted wheel; a replaced one goes at the end of the frame.
        if (!pivot || pivot->childCount() == 0) continue;
        if (engine::MeshRenderer* r = RimOf(pivot->GetChild(pivot->childCount() - 1)->gameObject()))
            r->SetSharedMaterial(rim);
    }
}

// The wheel and the controller are both checked first, so a failure leaves the fitted wheels
// alone. The rim colour survives the change, as DressRims puts the kept material on the new
// wheels.
void CarCustomize::ApplyTires(int TireID) {
    const engine::GameObject* wheel = UsableWheel(TireID);
    engine::CarController* car = Controller();
    if (!wheel || !car) return;
    car->ChangeWheels(wheel, true);
    DressRims();
}

// Leaves RimColor and the record alone. The colour is applied even if the wheel turns out to be
// unusable.
void CarCustomize::ApplyWheelAndColor(Color color, int TireID) {
    RimMaterial()->SetMainColor(color);
    ApplyTires(TireID);
}

// Updates RimColor for the run but not the record; SetWheelColor is the one that stores it.
void CarCustomize::ApplyWheelColor(Color color) {
    RimMaterial()->SetMainColor(color);
    DressRims();
    RimColor = color;
}

void CarCustomize::SetWheelColor(Color color) {
    if (SettedData) {
        SettedData->RimR = Floored(color.r);
        SettedData->RimG = Floored(color.g);
        SettedData->RimB = Floored(color.b);
    }
    RimColor = color;
    ApplyWheelColor(color);
    Save();
}

// Order matters: the wheel is checked before anything is noted, and Save comes after the record
// holds it both as owned and as fitted.
void CarCustomize::BuyTires(int id) {
    if (!UsableWheel(id)) return;
    LastTires = id;
    PlayerProfile::WhenSaved(BuySound);
    if (SettedData) {
        SettedData->LastTires = id;
        SettedData->TiresID = id;
        SettedData->OwnedTires.push_back(id);
    }
    ApplyTires(id);
    Save();
}

// Ownership is not tested here, so the caller has to ask CheckTireOwned first.
void CarCustomize::SelectTires(int id) {
    if (!UsableWheel(id)) return;
    LastTires = id;
    if (SettedData) SettedData->LastTires = id;
    ApplyTires(id);
    Save();
}

// Like a purchase but without the sound. The record takes DefaultTire even if ApplyTires then
// cannot fit it.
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
    // The children of the spawn point are the spoilers, matched to the catalogue by position. With
    // 4 entries, 5 children and id 2, child 2 is shown, 0, 1 and 3 are hidden and child 4 is left
    // alone. An id outside the range hides all that are matched. Only the view changes, not the
    // record.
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

// Stores the purchase without showing it; the model changes only through SetSpoiler.
void CarCustomize::BuySpoiler(int id) {
    PlayerProfile::WhenSaved(BuySound);
    engine::Debug::Log("BOUTGH SPOILER ID " + std::to_string(id));
    LastSpoiler = id;
    if (SettedData) {
        SettedData->OwnedSpoilers.push_back(id);
        SettedData->LastSpoiler = id;
    }
    Save();
}

void CarCustomize::SetDefaultSpoiler(int id) {
    LastSpoiler = id;
    if (SettedData) SettedData->LastSpoiler = id;
    SetSpoiler(id);
    Save();
}

void CarCustomize::SetDriverMaterials(int id) {
    // Skin i pairs body i with helmet i, so the shorter list sets the limit: 6 bodies and 5
    // helmets give skins 0 to 4.
    const int skins = static_cast<int>(std::min(SkinsBodyMaterials.size(), SkinsHelmetMaterials.size()));
    if (skins == 0) return;
    if (id < 0 || id >= skins) {
        engine::Debug::LogWarning(CarModel + ": driver skin " + std::to_string(id) + " does not exist; skin 0 is used");
        id = 0;
    }
    for (size_t i = 0; i < DriverBodyMaterials.size(); ++i) {
        if (auto* body = DriverBodyMaterials[i].get()) body->SetMaterial(SkinsBodyMaterials[static_cast<size_t>(id)]);
        // A car may list fewer helmets than bodies.
        if (i < DriverHelmetMaterials.size())
            if (auto* helmet = DriverHelmetMaterials[i].get())
                helmet->SetMaterial(SkinsHelmetMaterials[static_cast<size_t>(id)]);
    }
}

// The skin comes from the player's preferences and not from the car's record, so it is the same in
// each car.
void CarCustomize::SetDriverMaterials() { SetDriverMaterials(PrefKeys::DriverSkin.Get()); }

// ---- plate ----

void CarCustomize::ShowStoredPlate() {
    if (PlateHandler* plate = GetComponent<PlateHandler>()) plate->RestorePlateText();
}

void CarCustomize::SetPlateType(bool isEUPlate) {
    if (PlateHandler* plate = GetComponent<PlateHandler>()) plate->IsEuPlate = isEUPlate;
    // The record holds 0 for an EU plate and 1 for the other kind, the reverse of the bool's own
    // value.
    if (SettedData) SettedData->PlateType = isEUPlate ? 0 : 1;
    Save();
}

void CarCustomize::SavePlateTextAndType(int type, const std::string& text) {
    if (SettedData) {
        SettedData->PlateText = text;
        SettedData->PlateType = type;
    }
    Save();
}

// ---- ownership ----

bool CarCustomize::CheckCarOwned(int id) const { return PlayerProfile::CarCustomizationData.count(id) != 0; }

bool CarCustomize::CheckCarOwned() const { return CheckCarOwned(CarID); }

// Without a record nothing counts as owned.
bool CarCustomize::CheckTireOwned(int id) const { return SettedData && Contains(SettedData->OwnedTires, id); }

bool CarCustomize::CheckSpoilerOwned(int id) const { return SettedData && Contains(SettedData->OwnedSpoilers, id); }

// Asks about the wheel last chosen through this object, which may differ from the record's
// LastTires.
bool CarCustomize::IsTiresOwned() const { return CheckTireOwned(LastTires); }

bool CarCustomize::IsSpoilerOwned() const { return CheckSpoilerOwned(LastSpoiler); }

bool CarCustomize::BuyCar() {
    // A spawned car shares its record with the profile from here on, so later edits reach both.
    return PlayerProfile::Change([this] {
        if (!SettedData) SettedData = std::make_shared<Record>();
        // A car model keeps a record of its own: the stored one is a copy of it.
        PlayerProfile::CarCustomizationData[CarID] = SpawnedCar() ? SettedData : std::make_shared<Record>(*SettedData);
        Save();
    });
}

bool CarCustomize::BuyCarByID(int ID) {
    // Has to come first: the assignment below would replace an owned car's record, with all its
    // parts, by a blank one.
    if (CheckCarOwned(ID)) return true;
    return PlayerProfile::Change([this, ID] {
        PlayerProfile::CarCustomizationData[ID] = std::make_shared<Record>();
        engine::Debug::Log("BOUGHT " + std::to_string(ID) + "CAR by Reward");
        Save();
    });
}

// BuyCar runs only for a car not yet owned, so the stored record is not overwritten.
bool CarCustomize::ForcedBuyCar() { return CheckCarOwned() || BuyCar(); }

bool CarCustomize::UpgradeEngine() {
    return PlayerProfile::Change([this] {
        // No upper limit is applied here; the caller has to stop at the last level.
        if (SettedData) ++SettedData->engine;
        Save();
    });
}

bool CarCustomize::UpgradeBrake() {
    return PlayerProfile::Change([this] {
        if (SettedData) ++SettedData->brake;
        Save();
    });
}

// The record enters the profile only for a spawned car that is already owned. Without the
// ownership test, merely looking at a car would add it, since its start calls Save, and
// CheckCarOwned would then report it as bought. The profile is written in either case.
bool CarCustomize::Save() {
    if (SpawnedCar() && SettedData && CheckCarOwned()) PlayerProfile::CarCustomizationData[CarID] = SettedData;
    return PlayerProfile::Save();
}

// Sets back only these members; the record and the materials on the car are not touched.
void CarCustomize::PutBack(const Unsaved& kept) {
    DefaultColor = kept.DefaultColor;
    TintColor = kept.TintColor;
    LastTires = kept.LastTires;
    LastSpoiler = kept.LastSpoiler;
}
