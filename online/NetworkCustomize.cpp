/*
 * Carries one car's look from its owner to the other peers. Start reads the car into the
 * component's fields through the Get steps, OnFileLoaded packs them into a CarState, and
 * CmdSetState takes it to the server, where Checked filters it before it is stored in state. The
 * hook OnStateChange then spreads the record over the appliers, which skip whatever has no
 * CarCustomize or PlateHandler behind it. OpponentCustomize stands apart and works from its own
 * template fields.
 */
#include "online/NetworkCustomize.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/vehicle/CarController.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/PlateHandler.hpp"
#include "garage/WheelCatalogue.hpp"
#include "online/PlayerText.hpp"

using namespace engine;
namespace net = engine::net;

// The order of the calls is the format: a field added, dropped or moved here must change at the
// same place in NetRead, or the values after it are read from the wrong bytes.
void NetWrite(net::NetWriter& w, const CarState& s) {
    w.WriteBool(s.CanHaveSpoiler);
    w.WriteInt32(s.DefaultTire);
    w.WriteColor(s.DefaultColor);
    w.WriteFloat(s.Smoothness);
    w.WriteInt32(s.driverSkin);
    w.WriteInt32(s.plateType);
    w.WriteString(s.plateText);
    w.WriteInt32(s.SpoilerID);
    w.WriteInt32(s.TyreID);
    w.WriteColor(s.TyreColor);
    w.WriteColor(s.TintColor);
}

void NetRead(net::NetReader& r, CarState& s) {
    s.CanHaveSpoiler = r.ReadBool();
    s.DefaultTire = r.ReadInt32();
    s.DefaultColor = r.ReadColor();
    s.Smoothness = r.ReadFloat();
    s.driverSkin = r.ReadInt32();
    s.plateType = r.ReadInt32();
    // Read as an optional, because a plate may have no text at all; SetPlateText hands that
    // absence on to the plate handler.
    s.plateText = r.ReadOptionalString();
    s.SpoilerID = r.ReadInt32();
    s.TyreID = r.ReadInt32();
    s.TyreColor = r.ReadColor();
    s.TintColor = r.ReadColor();
}

namespace {

// Both ends count: 0 and 1 pass, 1.01 and NaN do not.
bool Unit(float v) { return std::isfinite(v) && v >= 0.f && v <= 1.f; }
bool UnitColor(const Color& c) { return Unit(c.r) && Unit(c.g) && Unit(c.b) && Unit(c.a); }

// Brings a size to int so that it compares with signed ids; against a size_t, an id of -1 would
// turn into a huge number.
int Count(size_t n) { return static_cast<int>(n); }

}  // namespace

const net::NetClass& NetworkCustomize::NetDescription() const {
    static const net::NetClass cls = net::NetClass::Of<NetworkCustomize>("NetworkCustomize")
                                         .Var(&NetworkCustomize::state, &NetworkCustomize::OnStateChange)
                                         .Command<&NetworkCustomize::CmdSetState>("CmdSetState");
    return cls;
}

void NetworkCustomize::Awake() {
    // A reference set beforehand wins. With no such component either it stays null, which is why
    // the methods below test it.
    if (!carCustomize) carCustomize = GetComponent<CarCustomize>();
}

// ---------------------------------------------------------------- the owner's record

void NetworkCustomize::Start() {
    if (!hasAuthority()) return;
    // The gathering steps fill separate fields, so their order is free, but all of them must run
    // before OnFileLoaded copies the fields.
    GetSpoiler();
    GetDefaultColor();
    GetRimsId();
    GetPlateType();
    GetRimColor();
    GetPlateText();
    GetTintColor();
    OnFileLoaded();
}

void NetworkCustomize::GetSpoiler() {
    const CarCustomize* car = carCustomize.get();
    if (!car) return;
    CanHaveSpoiler = car->CanHaveSpoiler;
    // SpoilerID then keeps its earlier value, which does no harm: SetSpoiler ignores the id when
    // the record says the car can have none.
    if (!CanHaveSpoiler) return;
    // A saved id counts only above 0: saved 3 gives 3, while saved 0 or no saved data gives the
    // car's own LastSpoiler.
    SpoilerID = car->SettedData && car->SettedData->LastSpoiler > 0 ? car->SettedData->LastSpoiler : car->LastSpoiler;
}

void NetworkCustomize::GetDefaultColor() {
    const CarCustomize* car = carCustomize.get();
    if (!car) return;
    // The paint is taken from the car in either case; only the smoothness has a saved source. With
    // neither saved data nor a material, Smoothness stays as it was.
    DefaultColor = car->DefaultColor;
    if (car->SettedData) {
        Smoothness = car->SettedData->Smooth;
    } else if (car->BodyRenderer && car->BodyRenderer->sharedMaterial()) {
        // A car the player does not own shows its model's finish.
        Smoothness = car->BodyRenderer->sharedMaterial()->GetFloat("_Smoothness");
    }
}

void NetworkCustomize::GetRimsId() {
    const CarCustomize* car = carCustomize.get();
    if (!car) return;
    // Same rule as for the spoiler: a saved wheel 0 counts as unset and falls back to the car's
    // DefaultTire.
    DefaultTire = car->SettedData && car->SettedData->LastTires > 0 ? car->SettedData->LastTires : car->DefaultTire;
}

void NetworkCustomize::GetPlateType() {
    // Without saved data the field goes out as it stands, by default 0, which Checked accepts.
    if (carCustomize && carCustomize->SettedData) plateType = carCustomize->SettedData->PlateType;
}

void NetworkCustomize::GetRimColor() {
    if (carCustomize) TyreColor = carCustomize->RimColor;
}

void NetworkCustomize::GetPlateText() {
    if (carCustomize && carCustomize->SettedData) plateText = carCustomize->SettedData->PlateText;
}

void NetworkCustomize::GetTintColor() {
    const CarCustomize* car = carCustomize.get();
    if (!car) return;
    // Alpha is 1 in both branches, so a car tint of (0.2, 0.2, 0.2, 0.5) goes out as (0.2, 0.2,
    // 0.2, 1).
    TintColor = car->SettedData ? Color{car->SettedData->TintR, car->SettedData->TintG, car->SettedData->TintB, 1.f}
                                : Color{car->TintColor.r, car->TintColor.g, car->TintColor.b, 1.f};
}

void NetworkCustomize::OnFileLoaded() {
    CarState s;
    s.CanHaveSpoiler = CanHaveSpoiler;
    s.DefaultTire = DefaultTire;
    s.DefaultColor = DefaultColor;
    s.Smoothness = Smoothness;
    s.driverSkin = driverSkin;
    s.plateType = plateType;
    s.plateText = plateText;
    s.SpoilerID = SpoilerID;
    s.TyreID = 0;
    s.TyreColor = TyreColor;
    s.TintColor = TintColor;
    CmdSetState(s);
}

// ---------------------------------------------------------------- the server

std::optional<CarState> NetworkCustomize::Checked(CarState s, int defaultTire) {
    // One bad value here voids the whole record: a Smoothness of 1.2 gives nullopt. CmdSetState
    // then leaves stateTaken_ false, so a later, valid record can still be taken.
    if ((s.plateType != 0 && s.plateType != 1) || !Unit(s.Smoothness) || !UnitColor(s.DefaultColor) ||
        !UnitColor(s.TyreColor) || !UnitColor(s.TintColor))
        return std::nullopt;
    // A wheel or spoiler the catalogues lack is left off; the rest of the look is still worn.
    const WheelCatalogue* wheels = WheelCatalogue::Instance();
    // With a catalogue of 10 wheels, ids 0 to 9 stand, while -1 and 10 become defaultTire.
    if (wheels && (s.DefaultTire < 0 || s.DefaultTire >= Count(wheels->wheels.size()))) s.DefaultTire = defaultTire;
    const PelkChangableSpoiler* spoilers = PelkChangableSpoiler::Instance();
    if (spoilers && (s.SpoilerID < 0 || s.SpoilerID >= Count(spoilers->spoilerls.size()))) s.SpoilerID = 0;
    // An absent text stays absent; one that loses all its characters becomes empty, not absent.
    if (s.plateText) s.plateText = online::CleanText(*s.plateText, kMaxPlateChars);
    s.TyreID = 0;
    return s;
}

void NetworkCustomize::CmdSetState(CarState s) {
    // True means that the call was passed on, and the body ends there; what follows is the
    // server's side.
    if (Command<&NetworkCustomize::CmdSetState>(s)) return;
    if (stateTaken_) return Debug::LogWarning("CmdSetState: " + name() + " has its look already; dropped");
    const CarCustomize* car = carCustomize.get();
    // The record is moved into Checked, so from here on only checked may be used.
    std::optional<CarState> checked = Checked(std::move(s), car ? car->DefaultTire : 0);
    if (!checked) return Debug::LogWarning("CmdSetState: dropped a look that no car can wear");
    // A skin needs a body and a helmet material, so the shorter list sets the count: 4 and 3 allow
    // skins 0 to 2. With no car or an empty list, only skin 0 remains.
    const int skins = car ? Count(std::min(car->SkinsBodyMaterials.size(), car->SkinsHelmetMaterials.size())) : 0;
    if (checked->driverSkin < 0 || checked->driverSkin >= std::max(skins, 1)) checked->driverSkin = 0;
    stateTaken_ = true;
    // state is the variable registered with Var, so this assignment is what sends the look out and
    // leads to OnStateChange.
    state = std::move(*checked);
}

// ---------------------------------------------------------------- the other peers

void NetworkCustomize::OnStateChange(CarState, CarState s) {
    // The owner's copy is dressed from the progress file.
    if (hasAuthority()) return;
    CarCustomize* car = carCustomize.get();
    SetSpoiler(s.SpoilerID, s.CanHaveSpoiler);
    if (car) car->ApplyNewTempColor(s.DefaultColor, s.Smoothness);
    SetPlateText(s.plateType, s.plateText);
    if (car) car->SetDriverMaterials(s.driverSkin);
    // The wheel is in DefaultTire; TyreID is 0 in every kept record and must not be used here.
    ApplyWheelAndColor(s.TyreColor, s.DefaultTire);
    if (car) car->ApplyGlassTempTintColor(s.TintColor);
}

void NetworkCustomize::SetSpoiler(int id, bool CanHave) {
    // The record and this copy of the car must both allow a spoiler; the sender's flag alone is
    // not enough.
    if (CanHave && carCustomize && carCustomize->CanHaveSpoiler) carCustomize->SetSpoiler(id);
}

void NetworkCustomize::SetPlateText(int type, const std::optional<std::string>& text) {
    if (auto* plate = GetComponent<PlateHandler>()) plate->SetPlateAndTextNetwork(type, text);
}

void NetworkCustomize::ApplyWheelAndColor(Color color, int TireID) {
    if (carCustomize) carCustomize->ApplyWheelAndColor(color, TireID);
}

void NetworkCustomize::ApplyTempColor(Color color, float smooth) {
    if (carCustomize) carCustomize->ApplyNewTempColor(color, smooth);
}

void NetworkCustomize::SetDriverSkin(int id) {
    if (carCustomize) carCustomize->SetDriverMaterials(id);
}

void NetworkCustomize::SetRimColor(Color color) {
    if (carCustomize) carCustomize->ApplyWheelColor(color);
}

void NetworkCustomize::ApplyTires(int TireID) {
    // An id without a usable wheel leaves the present wheels on, and the log lines below need the
    // object.
    const GameObject* wheel = CarCustomize::UsableWheel(TireID);
    if (!wheel) return;
    Debug::Log("------------->>>> " + wheel->name);
    Debug::Log(wheel->name);
    if (carCustomize) carCustomize->ApplyTires(TireID);
}

void NetworkCustomize::ApplyGlassTintColor(Color color) {
    if (carCustomize) carCustomize->ApplyGlassTempTintColor(color);
}

// ---------------------------------------------------------------- a template's look

void OpponentCustomize::Awake() {
    Debug::Log("SPOILER ID = " + std::to_string(SpoilerID));
    Debug::Log("Color " + FormatColor(DefaultColor) + " -- Smooth " + FormatGeneral(Smoothness));
    Debug::Log("PLATE TEXT" + plateText);
    Debug::Log("DRIVER SKIN ID = " + std::to_string(driverSkin));
    Debug::Log("DEF TYRE " + std::to_string(TyreID));
    // Here TyreID names the wheel, unlike in CarState. If it gives no usable wheel, the car keeps
    // those it has.
    const GameObject* wheel = CarCustomize::UsableWheel(TyreID);
    if (auto* car = GetComponent<CarController>(); car && wheel) car->ChangeWheels(wheel, true);
}
