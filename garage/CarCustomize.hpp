#pragma once
// Every car model and every car spawned from one carries this: what the garage shows about the
// car (index, price, name, stat bars), the car's customisation record, and the operations that
// apply the record to what is drawn. Saving operations change the record and save the profile;
// the others only change what is drawn.
//
// A car model (a template) keeps a record of its own. A spawned car starts with a copy of its
// model's record and, when its index is owned, takes the stored record itself at creation, so
// that its saving operations change the stored record.
// Fields set in scenes/CarModels.cpp (CarModel).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerProfile.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/CarController.hpp"

class CarCustomize : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CarCustomize)
    using Record = PlayerProfile::CarCustomization;

    CarCustomize();
    /// A spawned car gets its own copy of the model's record, and 0 in LastTires and LastSpoiler.
    CarCustomize(const CarCustomize& other);
    CarCustomize& operator=(const CarCustomize&) = delete;

    engine::Ref<engine::CarController> carController;  ///< empty: the one on this object
    bool CanHaveSpoiler = true;
    bool IsTestDrive = false;  ///< set on the test-drive car; its start gives the player control
    bool isCabrio = false;
    engine::Ref<engine::GameObject> Interior, Exterior;
    int CarID = 0;      ///< the car's position in both car catalogues
    int CarPrice = 0;   ///< coins
    int BodyOrder = 0;  ///< paint slot on BodyRenderer
    int DefaultTire = 0;
    int DefaultSpoiler = 0;
    engine::Color DefaultColor = engine::Color::white();  ///< the colour the body stands for
    engine::Color TempColor = engine::Color::white();     ///< the colour under preview
    engine::Color RimColor = engine::Color::white();
    engine::Color DefaultRimColor = engine::Color::white();
    engine::Color TintColor = engine::Color::black();
    bool SpecColor = false;
    bool IsMultiMaterialPaint = false;
    std::vector<engine::Ref<engine::MeshRenderer>> BodyMultiRenderer;
    int MultiPos = 0;
    engine::Ref<engine::MeshRenderer> BodyRenderer;  ///< without it the body colour operations do nothing
    engine::Ref<engine::MeshRenderer> GlassRenderer;
    bool IsMultiMaterialGlass = false;
    std::vector<engine::Ref<engine::MeshRenderer>> GlassMultiRenderer;
    int GlassOrder = 0, MultiPosGlass = 0;
    std::vector<engine::MaterialPtr> BodyMaterial;
    engine::MaterialPtr TintMaterial;  ///< the glass material; a tint keeps its alpha
    engine::Ref<engine::GameObject> DriverGo;
    std::vector<engine::Ref<engine::Renderer>> DriverBodyMaterials, DriverHelmetMaterials;
    std::vector<engine::MaterialPtr> SkinsBodyMaterials, SkinsHelmetMaterials;
    std::string CarModel;  ///< model name in the garage
    float speed = 0.f, accel = 0.f, handle = 0.f, brake = 0.f;  ///< stat bars, 0..1
    /// This car's record: the stored one while the index is owned (see above).
    std::shared_ptr<Record> SettedData;
    int LastTires = 0;    ///< wheel last bought, selected or fitted by default on this object
    int LastSpoiler = 0;  ///< spoiler last bought or selected on this object
    engine::Ref<engine::Transform> SpoilerSpawnPoint;  ///< child i is spoiler i
    std::array<engine::Color, 6> WayPointColor{};

    /// Reloads the profile, takes the stored record when owned, finds the controller.
    void Awake() override;
    /// Applies the record: wheels and rims, body paint, spoiler, glass tint.
    void Start() override;

    // Body colour.
    /// A paint purchase: stores `color` in the record, saves, and paints it.
    void ApplyColor(engine::Color color);
    /// Paints the stored body colour; saves.
    void ApplyColor();
    /// Stores and paints DefaultColor.
    void ApplyDefaultColor();
    /// Drops a paint preview: paints the stored colour when one is stored (and writes nothing),
    /// else stores and paints DefaultColor.
    void RestoreColor();
    /// A paint preview; nothing is stored.
    void ApplyTempColor(engine::Color color);
    /// True when the record holds a body colour (every channel above 0).
    bool HasStoredColor() const;

    // Glass, wheels, spoilers, driver.
    /// Stores the tint in the record, applies it (keeping the material's alpha) and saves.
    void ApplyGlassTintColor(engine::Color color);
    /// Fits wheel `TireID` of the wheel catalogue; an entry without a model changes nothing.
    void ApplyTires(int TireID);
    /// Colours the rim of wheel `TireID` and fits it.
    void ApplyWheelAndColor(engine::Color color, int TireID);
    /// Colours the rim of the fitted wheel (the record's LastTires); RimColor = color.
    void ApplyWheelColor(engine::Color color);
    /// Fits DefaultTire and records it as owned; saves.
    void BuyDefTires();
    /// Shows spoiler child `id` (none for an id out of range; none ever without CanHaveSpoiler).
    void SetSpoiler(int id);
    /// Driver skin `id` on the driver's renderers, each as its own material; an id without a
    /// skin falls back to 0 with a log line.
    void SetDriverMaterials(int id);
    /// The skin of the preference "DriverSkin".
    void SetDriverMaterials();

    // Ownership.
    /// Makes CarID owned with this car's record; saves. The caller checks it is not owned yet.
    void BuyCar();
    /// BuyCar when CarID is not owned yet.
    void ForcedBuyCar();
    /// On a spawned car of an owned index, puts this record under its index; then saves the profile.
    void Save();
    bool CheckCarOwned(int id) const;
    bool CheckCarOwned() const;
    bool CheckTireOwned(int id) const;
    bool CheckSpoilerOwned(int id) const;
    bool IsCarOwned() const { return CheckCarOwned(); }
    bool IsTiresOwned() const;
    bool IsSpoilerOwned() const;
    int engineLvl() const { return SettedData ? SettedData->engine : 0; }
    int brakeLvl() const { return SettedData ? SettedData->brake : 0; }
    float metal() const { return SettedData ? SettedData->Metallic : 0.f; }
    float smooth() const { return SettedData ? SettedData->Smooth : 0.f; }

    /// The record's LastTires when it is a wheel of the catalogue, else DefaultTire (with a log line).
    int FittedTire() const;

private:
    /// The body material in slot BodyOrder; null without a body renderer or slot.
    engine::Material* BodyMaterialAt(int slot) const;
    void PaintBody(engine::Color color, int slot);
    /// A wheel catalogue entry that has a model; null (with a log line) otherwise.
    const engine::GameObject* WheelModel(int TireID) const;
    void ColorRimOf(int TireID, engine::Color color) const;
    bool SpawnedCar() const { return !gameObject()->isTemplate(); }
    mutable bool tireWarned_ = false;  ///< a stored wheel outside the catalogue is logged once per car
};
