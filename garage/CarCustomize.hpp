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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerProfile.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/NamedFields.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/CarController.hpp"

class CarCustomize : public engine::Behaviour, public engine::NamedFields {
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
    std::string CarModel;                                       ///< model name in the garage
    float speed = 0.f, accel = 0.f, handle = 0.f, brake = 0.f;  ///< stat bars, 0..1
    /// This car's record: the stored one while the index is owned (see above).
    std::shared_ptr<Record> SettedData;
    int LastTires = 0;    ///< wheel last bought, selected or fitted by default on this object
    int LastSpoiler = 0;  ///< spoiler last bought or selected on this object
    engine::Ref<engine::Transform> SpoilerSpawnPoint;  ///< child i is spoiler i
    std::array<engine::Color, 6> WayPointColor{};

    /// Reloads the profile, takes the stored record when owned, finds the controller.
    void Awake() override;
    /// Another player's online car: a log line only (its look is replicated). The player's own
    /// online car and every offline car: applies the record (wheels and rims, body paint,
    /// spoiler, glass tint, plate).
    void Start() override;
    std::optional<engine::NamedFields::Field> FieldNamed(std::string_view name) override;

    // Body colour. Stored channels are floored at kLeastChannel (see there).
    /// A paint purchase: stores `color` in the record, saves, and paints it.
    void ApplyColor(engine::Color color);
    /// Paints the stored body colour with the stored smoothness; saves.
    void ApplyColor();
    /// Stores and paints DefaultColor.
    void ApplyDefaultColor();
    /// Drops a paint preview: paints the stored colour when one is stored (and writes nothing),
    /// else stores DefaultColor with the material's smoothness and paints it.
    void RestoreColor();
    /// A paint preview; nothing is stored.
    void ApplyTempColor(engine::Color color);
    /// Another player's body colour and smoothness, on this car's own material copies; nothing is stored.
    void ApplyNewTempColor(engine::Color color, float smooth);
    /// True when the record holds a body colour (every channel above 0).
    bool HasStoredColor() const;
    /// True when the record holds a rim colour (every channel above 0).
    bool HasStoredRimColor() const;

    // Glass.
    /// Stores the tint in the record, applies it (keeping the material's alpha) and saves.
    void ApplyGlassTintColor(engine::Color color);
    /// A tint preview, or another player's tint (on this car's own glass copies): the material(s)
    /// only, alpha kept.
    void ApplyGlassTempTintColor(engine::Color color);

    // Wheels and rims. The rims of this car are drawn with a material of its own, so that a rim
    // colour never shows on another car. A wheel entry without a model or rim changes nothing.
    /// Fits wheel `TireID` of the wheel catalogue.
    void ApplyTires(int TireID);
    /// Colours this car's rims and fits wheel `TireID`.
    void ApplyWheelAndColor(engine::Color color, int TireID);
    /// Colours this car's rims; RimColor = color. Nothing is stored.
    void ApplyWheelColor(engine::Color color);
    /// Stores the rim colour, applies it and saves.
    void SetWheelColor(engine::Color color);
    /// A wheel purchase: records `id` as owned and fitted, fits it, saves.
    void BuyTires(int id);
    /// Fits an owned wheel and records it as fitted; saves.
    void SelectTires(int id);
    /// Fits DefaultTire and records it as owned; saves.
    void BuyDefTires();

    // Spoilers and driver.
    /// Shows spoiler child `id` (none for an id out of range; none ever without CanHaveSpoiler).
    void SetSpoiler(int id);
    /// A spoiler purchase: records `id` as owned and fitted; saves. The shown spoiler stays.
    void BuySpoiler(int id);
    /// Records `id` as fitted and shows it; saves.
    void SetDefaultSpoiler(int id);
    /// Driver skin `id` on the driver's renderers, each as its own material; an id without a
    /// skin falls back to 0 with a log line.
    void SetDriverMaterials(int id);
    /// The skin of the preference "DriverSkin".
    void SetDriverMaterials();

    // Plate record (the plate itself is the PlateHandler's).
    void SetPlateType(bool isEUPlate);
    void SavePlateTextAndType(int type, const std::string& text);

    // Ownership and upgrades: each false when it could not be saved and was taken back.
    /// Makes CarID owned with this car's record; saves. The caller checks it is not owned yet.
    bool BuyCar();
    /// A car given as a reward: `ID` becomes owned with a new record; nothing when owned already.
    bool BuyCarByID(int ID);
    /// BuyCar when CarID is not owned yet.
    bool ForcedBuyCar();
    bool UpgradeEngine();
    bool UpgradeBrake();
    /// On a spawned car of an owned index, puts this record under its index; then saves the
    /// profile (false when it could not be written).
    bool Save();

    /// What a garage purchase changes on this object besides the record, so that a purchase that
    /// could not be saved can put it back.
    struct Unsaved {
        engine::Color DefaultColor, TintColor;
        int LastTires = 0, LastSpoiler = 0;
    };
    Unsaved KeepUnsaved() const { return {DefaultColor, TintColor, LastTires, LastSpoiler}; }
    void PutBack(const Unsaved& kept);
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
    /// The model of wheel entry `TireID` when it has one with a rim (child 1 drawn with a mesh);
    /// null, with a log line, otherwise.
    static const engine::GameObject* UsableWheel(int TireID);
    /// The material this car's rims are drawn with.
    engine::MaterialPtr RimMaterial();

    /// The least value a stored colour channel takes. A stored body or rim colour counts only
    /// when every channel is above 0, so a bought black or pure red is stored with its zero
    /// channels raised to this, far below what a screen can tell apart.
    static constexpr float kLeastChannel = 1.f / 4096.f;

private:
    /// Which slots a body operation paints on a multi-material body.
    enum class PaintRule { Stored, Bought, Preview };
    void StartRemoteCar();
    void StartOwnOnlineCar();
    void StartOfflineCar();
    /// Takes the stored record when CarID is owned; true when it is.
    bool TakeStoredRecord();
    void ColorWayPoints() const;
    /// The body material in slot BodyOrder; null without a body renderer or slot.
    engine::Material* BodyMaterialAt(int slot) const;
    void PaintBody(engine::Color color, PaintRule rule);
    void StoreBodyColor(engine::Color color);
    /// The tint on the glass material(s), alpha kept; with `ownCopies` on this car's own copies.
    void PaintGlass(engine::Color color, bool ownCopies = false);
    engine::CarController* Controller() const;
    /// Puts this car's rim material on the rims of the wheels it has fitted.
    void DressRims();
    /// Shows the plate type and text the record holds, without writing anything.
    void ShowStoredPlate();
    bool SpawnedCar() const { return !gameObject()->isTemplate(); }
    mutable bool tireWarned_ = false;  ///< a stored wheel outside the catalogue is logged once per car
    engine::MaterialPtr rimMaterial_;  ///< made on first use; never copied to another car
};
