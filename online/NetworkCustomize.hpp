#pragma once
// The replicated look of an online car. At start the owner gathers its car's look (spoiler, paint
// and smoothness, wheel model and rim colour, plate type and text, glass tint) into one CarState
// and sends it once; the server keeps it in a synchronised variable, and every other peer dresses
// its copy of the car from it, with CarCustomize and PlateHandler, nothing stored. The owner's own
// copy is dressed from the progress file and never applies the record.
//
// The server takes one record per car and checks it: colours finite and within 0..1, the plate
// type 0 or 1 and its text cleaned and cut (else the record is dropped); a wheel, spoiler or
// driver skin that does not exist is left off and the rest of the look still applies.
// Fields set in scenes/OnlineCars.cpp (AddNetworkedPlayer).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/net/NetworkBehaviour.hpp"

class CarCustomize;

/// A car's look as it travels, in wire order.
struct CarState {
    bool CanHaveSpoiler = false;
    int32_t DefaultTire = 0;
    engine::Color DefaultColor;
    float Smoothness = 0.f;
    int32_t driverSkin = 0;
    int32_t plateType = 0;
    std::optional<std::string> plateText;  ///< absent until the player sets one
    int32_t SpoilerID = 0;
    int32_t TyreID = 0;  ///< never filled: always 0
    engine::Color TyreColor;
    engine::Color TintColor;
};
void NetWrite(engine::net::NetWriter& w, const CarState& s);
void NetRead(engine::net::NetReader& r, CarState& s);

class NetworkCustomize : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(NetworkCustomize)

    /// Longest plate text a record carries, in characters (the plate input's own limit).
    static constexpr size_t kMaxPlateChars = 12;

    // What the owner gathers before sending.
    int32_t DefaultTire = 0;
    engine::Color DefaultColor;
    float Smoothness = 0.f;
    int32_t driverSkin = 0;  ///< nothing sets it: the template's value
    int32_t plateType = 0;
    std::optional<std::string> plateText;
    int32_t SpoilerID = 0;
    bool CanHaveSpoiler = false;
    engine::Color TyreColor;
    engine::Color TintColor;

    CarState state;                          ///< synchronised; change hook OnStateChange
    engine::Ref<CarCustomize> carCustomize;  ///< empty: the car's own

    const engine::net::NetClass& NetDescription() const override;
    void Awake() override;
    void Start() override;

    void OnStateChange(CarState oldState, CarState newState);
    void CmdSetState(CarState s);

    // One element of a look, applied to this car.
    void SetSpoiler(int id, bool CanHave);
    void SetPlateText(int type, const std::optional<std::string>& text);
    /// Colours this car's own rims and fits wheel TireID (the shared wheel models stay as they are).
    void ApplyWheelAndColor(engine::Color color, int TireID);
    void ApplyTempColor(engine::Color color, float smooth);
    void SetDriverSkin(int id);
    void SetRimColor(engine::Color color);
    void ApplyTires(int TireID);
    void ApplyGlassTintColor(engine::Color color);

    // The owner's gathering steps.
    void GetSpoiler();
    void GetDefaultColor();
    void GetRimsId();
    void GetPlateType();
    void GetRimColor();
    void GetPlateText();
    void GetTintColor();
    /// Builds the record from the gathered fields and sends it.
    void OnFileLoaded();

    /// The record as the server keeps it, or nothing when it cannot be kept. A wheel outside the
    /// catalogue becomes `defaultTire`, a spoiler outside it none.
    static std::optional<CarState> Checked(CarState s, int defaultTire);

private:
    bool stateTaken_ = false;  // server: the car's record was taken
};

/// A look set on a car template: when the car is created it logs that look and fits its wheels.
class OpponentCustomize : public engine::Behaviour {
public:
    ENGINE_COMPONENT(OpponentCustomize)
    int CarID = 0;
    int BodyOrder = 0;
    int DefaultTire = 0;
    engine::Color DefaultColor;
    float Smoothness = 0.f;
    int driverSkin = 0;
    int plateType = 0;
    std::string plateText;
    int SpoilerID = 0;
    int TyreID = 0;

    void Awake() override;
};
