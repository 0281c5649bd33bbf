#include "scenes/CarModels.hpp"

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "garage/CarCollisions.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/PlateHandler.hpp"
#include "levels/CarControllerAdditions.hpp"
#include "scenes/OnlineCars.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::MakeMaterial;
using engine::MaterialPtr;
using engine::Vector3;

namespace {

constexpr int kCarLayer = 8;
constexpr int kSpoilerCount = 4;  ///< entry 0 is no spoiler
constexpr float kBrakePerKg = 12.f;

struct CarSpec {
    const char* name;
    Vector3 body;  ///< width, height, length of the body box
    float cabinHeight;
    float clearance;  ///< ground to the bottom of the body
    float track;      ///< half the distance between left and right wheels
    float axle;       ///< half the distance between front and rear wheels
    float wheelRadius;
    float mass;
    float engineForce;
    float maxspeed;
    Color paint;  ///< the model's own colour (every channel above 0, so that it counts as a stored paint)
    int price;    ///< coins
    float statSpeed, statBrake, statAccel, statHandle;  ///< the garage's bars, 0..1
    int defaultTire;                                    ///< the wheel it comes with
    bool canHaveSpoiler;
    bool twoToneBody;  ///< the roof is a second body renderer with a paint material of its own
    bool rearWindows;  ///< a second glass renderer behind the cabin
};

// Four sizes, from a city hatchback to a van. A new player's 2000 coins buy nothing but the first
// car, which is free; the next one takes a few won levels. The SUV's roof is painted apart from
// its body; the van carries no spoiler and has rear windows besides its cabin glass.
const CarSpec kCars[] = {
    {"Kiro Hatch",
     {1.7f, 0.7f, 3.8f},
     0.55f,
     0.25f,
     0.74f,
     1.2f,
     0.33f,
     1000.f,
     3800.f,
     55.f,
     {0.85f, 0.15f, 0.1f},
     0,
     0.45f,
     0.55f,
     0.5f,
     0.8f,
     0,
     true,
     false,
     false},
    {"Vela Sedan",
     {1.8f, 0.75f, 4.6f},
     0.6f,
     0.25f,
     0.8f,
     1.4f,
     0.35f,
     1300.f,
     4500.f,
     60.f,
     {0.15f, 0.3f, 0.8f},
     3000,
     0.6f,
     0.65f,
     0.6f,
     0.7f,
     0,
     true,
     false,
     false},
    {"Torra SUV",
     {2.0f, 0.95f, 4.9f},
     0.7f,
     0.35f,
     0.88f,
     1.5f,
     0.4f,
     1800.f,
     6000.f,
     58.f,
     {0.2f, 0.2f, 0.22f},
     6000,
     0.55f,
     0.7f,
     0.75f,
     0.55f,
     2,
     true,
     true,
     false},
    {"Brum Van",
     {2.1f, 1.5f, 5.4f},
     0.4f,
     0.3f,
     0.9f,
     1.8f,
     0.38f,
     2200.f,
     6500.f,
     50.f,
     {0.92f, 0.92f, 0.9f},
     12000,
     0.4f,
     0.8f,
     0.65f,
     0.4f,
     0,
     false,
     false,
     true},
};

// A wheel model: child 0 the tyre, child 1 the rim (the rim colour goes there).
GameObject* WheelModel(const std::string& name, float radius, float width, const MaterialPtr& rim) {
    static const MaterialPtr tyre = MakeMaterial("Tyre", {0.05f, 0.05f, 0.05f});
    GameObject* t = GameObject::CreateTemplate(name);
    AddBox(t->transform(), "Tyre", {}, {width, radius * 2.f, radius * 2.f}, tyre, false);
    AddBox(t->transform(), "Rim", {}, {width + 0.02f, radius * 1.3f, radius * 1.3f}, rim, false);
    return t;
}

void AddLights(GameObject* car, const CarSpec& s) {
    GameObject* lights = AddNode(car->transform(), "Lights");
    const float front = s.body.z / 2.f, y = s.clearance + s.body.y * 0.6f, x = s.body.x / 2.f - 0.25f;
    for (float side : {-1.f, 1.f}) {
        GameObject* head = AddNode(lights->transform(), side < 0 ? "HeadlightL" : "HeadlightR", {side * x, y, front});
        auto* l = head->AddComponent<engine::Light>();
        l->type = engine::LightType::Spot;
        l->intensity = 2.f;
        l->range = 30.f;
        l->SetEnabled(false);
        GameObject* brake = AddNode(lights->transform(), side < 0 ? "BrakeL" : "BrakeR", {side * x, y, -front});
        auto* b = brake->AddComponent<engine::Light>();
        b->type = engine::LightType::Point;
        b->color = Color::red();
        b->range = 3.f;
        b->SetEnabled(false);
    }
}

MaterialPtr PaintMaterial(const std::string& name, Color color) {
    MaterialPtr m = MakeMaterial(name, color);
    m->SetFloat("_Smoothness", 0.6f);
    m->SetFloat("_Metallic", 0.4f);
    return m;
}

// The body (and, on a two-tone car, the roof), and the glass with its tint material.
void AddBodyAndGlass(GameObject* car, CarCustomize* look, const CarSpec& s) {
    const std::string name = s.name;
    GameObject* shell = AddBox(car->transform(), "Body", {0.f, s.clearance + s.body.y / 2.f, 0.f}, s.body,
                               PaintMaterial(name + " Paint", s.paint));
    shell->tag = "Player";
    look->BodyRenderer = shell->GetComponent<engine::MeshRenderer>();
    look->BodyOrder = 0;
    // Each model its own glass, so that one model's tint never shows on another.
    MaterialPtr glass = MakeMaterial(name + " Glass", {0.1f, 0.12f, 0.15f, 0.8f});
    const Vector3 cabinSize{s.body.x - 0.15f, s.cabinHeight, s.body.z * 0.5f};
    GameObject* cabin =
        AddBox(shell->transform(), "Cabin", {0.f, (s.body.y + s.cabinHeight) / 2.f, -0.15f * s.body.z / 4.f}, cabinSize,
               glass, false);
    look->GlassRenderer = cabin->GetComponent<engine::MeshRenderer>();
    look->TintMaterial = glass;
    // The window-transparency slider starts at how see-through the glass is.
    look->TintColor.a = glass->color().a;

    if (s.twoToneBody) {
        // Slot 0 of both renderers holds the paint; the body's slot 1 is its chrome trim.
        look->BodyRenderer->sharedMaterials.push_back(MakeMaterial(name + " Trim", {0.8f, 0.8f, 0.82f}));
        GameObject* roof =
            AddBox(cabin->transform(), "Roof", {0.f, s.cabinHeight / 2.f + 0.03f, 0.f},
                   {cabinSize.x, 0.06f, cabinSize.z}, PaintMaterial(name + " Roof Paint", s.paint), false);
        look->IsMultiMaterialPaint = true;
        look->BodyMultiRenderer = {look->BodyRenderer, roof->GetComponent<engine::MeshRenderer>()};
        look->MultiPos = 0;
        look->BodyMaterial = {PaintMaterial(name + " Paint", s.paint)};
    }
    if (s.rearWindows) {
        GameObject* rear = AddBox(shell->transform(), "RearWindows", {0.f, s.body.y * 0.25f, -s.body.z / 2.f + 0.01f},
                                  {s.body.x - 0.3f, s.body.y * 0.35f, 0.02f},
                                  MakeMaterial(name + " Rear Glass", {0.1f, 0.12f, 0.15f, 0.8f}), false);
        look->IsMultiMaterialGlass = true;
        look->GlassMultiRenderer = {look->GlassRenderer, rear->GetComponent<engine::MeshRenderer>()};
        look->GlassOrder = look->MultiPosGlass = 0;
    }
}

// The driver behind the wheel, in one of two suits with a helmet to match.
void AddDriver(GameObject* car, CarCustomize* look, const CarSpec& s) {
    static const std::vector<MaterialPtr> suits{MakeMaterial("Suit Red", {0.8f, 0.1f, 0.1f}),
                                                MakeMaterial("Suit Blue", {0.1f, 0.25f, 0.8f})};
    static const std::vector<MaterialPtr> helmets{MakeMaterial("Helmet White", {0.95f, 0.95f, 0.95f}),
                                                  MakeMaterial("Helmet Black", {0.05f, 0.05f, 0.05f})};
    GameObject* driver = AddNode(car->transform(), "Driver", {-0.35f, s.clearance + s.body.y, 0.f});
    GameObject* suit = AddBox(driver->transform(), "Suit", {0.f, 0.25f, 0.f}, {0.4f, 0.5f, 0.3f}, suits[0], false);
    GameObject* helmet =
        AddBox(driver->transform(), "Helmet", {0.f, 0.65f, 0.f}, {0.25f, 0.25f, 0.25f}, helmets[0], false);
    look->DriverGo = driver;
    look->DriverBodyMaterials = {suit->GetComponent<engine::MeshRenderer>()};
    look->DriverHelmetMaterials = {helmet->GetComponent<engine::MeshRenderer>()};
    look->SkinsBodyMaterials = suits;
    look->SkinsHelmetMaterials = helmets;
}

// Spoiler id i is child i; child 0 is no spoiler at all.
void AddSpoilers(GameObject* car, CarCustomize* look, const CarSpec& s) {
    static const MaterialPtr spoilerPaint = MakeMaterial("Spoiler", {0.1f, 0.1f, 0.1f});
    GameObject* spoilers =
        AddNode(car->transform(), "SpoilerSpawnPoint", {0.f, s.clearance + s.body.y + 0.05f, -s.body.z / 2.f + 0.3f});
    look->SpoilerSpawnPoint = spoilers->transform();
    look->CanHaveSpoiler = s.canHaveSpoiler;
    if (!s.canHaveSpoiler) return;
    AddNode(spoilers->transform(), "No Spoiler")->SetActive(false);
    for (int i = 1; i < kSpoilerCount; ++i) {
        GameObject* sp = AddBox(spoilers->transform(), "Spoiler " + std::to_string(i), {0.f, 0.1f * i, 0.f},
                                {s.body.x - 0.2f, 0.05f, 0.3f + 0.1f * i}, spoilerPaint, false);
        sp->SetActive(false);
    }
}

// A parking sensor at each bumper, its volume reaching 1.5 m out over the body's width and height.
void AddSensors(GameObject* car, const CarSpec& s) {
    constexpr float reach = 1.5f;
    for (bool front : {true, false}) {
        const float side = front ? 1.f : -1.f;
        GameObject* sensor = AddNode(car->transform(), front ? "SensorFront" : "SensorBack",
                                     {0.f, s.clearance + s.body.y / 2.f, side * s.body.z / 2.f});
        auto* volume = sensor->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->center = {0.f, 0.f, side * reach / 2.f};
        volume->size = {s.body.x, s.body.y, reach};
        sensor->AddComponent<CarCollisions>()->isFront = front;
        sensor->layer = CarCollisions::IgnoredLayer;  // sensors never see each other
    }
}

GameObject* CarModel(int index, const CarSpec& s, const WheelCatalogue& catalogue) {
    GameObject* car = GameObject::CreateTemplate(s.name);
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetMass(s.mass);
    body->SetAngularDrag(0.5f);
    auto* controller = car->AddComponent<CarControllerAdditions>();
    controller->wheelRadius = s.wheelRadius;
    controller->engineForce = s.engineForce;
    controller->maxspeed = s.maxspeed;
    // The same stopping distance for every size.
    controller->brakeForce = kBrakePerKg * s.mass;
    auto* look = car->AddComponent<CarCustomize>();
    look->CarID = index;
    look->CarPrice = s.price;
    look->CarModel = s.name;
    look->DefaultColor = look->TempColor = s.paint;
    look->speed = s.statSpeed;
    look->brake = s.statBrake;
    look->accel = s.statAccel;
    look->handle = s.statHandle;
    look->carController = controller;
    look->DefaultTire = s.defaultTire;
    // What a bought car owns from the start: its own wheel, and "no spoiler".
    look->SettedData->OwnedTires = {s.defaultTire};
    look->SettedData->OwnedSpoilers = {0};

    AddBodyAndGlass(car, look, s);
    AddLicencePlates(car, s.clearance + 0.2f, s.body.z / 2.f);
    AddDriver(car, look, s);

    // Corners of the footprint: front right, front left, rear right, rear left.
    GameObject* dims = AddNode(car->transform(), "Dimensions");
    const float hx = s.body.x / 2.f, hz = s.body.z / 2.f;
    // At the bottom of the body, so that they stand inside a spot's trigger whatever the suspension does.
    const float y = s.clearance;
    const Vector3 corners[4] = {{hx, y, hz}, {-hx, y, hz}, {hx, y, -hz}, {-hx, y, -hz}};
    const char* cornerNames[4] = {"FrontRight", "FrontLeft", "RearRight", "RearLeft"};
    for (int i = 0; i < 4; ++i) AddNode(dims->transform(), cornerNames[i], corners[i]);

    GameObject* wheels = AddNode(car->transform(), "Wheels");
    const GameObject* wheel = catalogue.wheels.at(static_cast<size_t>(s.defaultTire)).wheel.get();
    // Each wheel is a pivot holding a copy of the wheel model, which a wheel change replaces.
    auto place = [&](const char* name, float x, float z) {
        GameObject* pivot = AddNode(wheels->transform(), name, {x, s.wheelRadius, z});
        engine::Instantiate(wheel, pivot->transform());
        return pivot->transform();
    };
    controller->FrontLeftWheelTransform = place("FL", -s.track, s.axle);
    controller->FrontRightWheelTransform = place("FR", s.track, s.axle);
    controller->RearLeftWheelTransform = place("RL", -s.track, -s.axle);
    controller->RearRightWheelTransform = place("RR", s.track, -s.axle);

    AddLights(car, s);
    AddSpoilers(car, look, s);
    SetLayerRecursively(car, kCarLayer);
    AddSensors(car, s);
    return car;
}

}  // namespace

PlateHandler* AddLicencePlates(GameObject* car, float height, float halfLength) {
    static const MaterialPtr plateWhite = MakeMaterial("Plate", {0.95f, 0.95f, 0.95f});
    static const MaterialPtr plateYellow = MakeMaterial("Plate USA", {0.95f, 0.85f, 0.3f});
    auto* plates = car->AddComponent<PlateHandler>();
    GameObject* holder = AddNode(car->transform(), "Plates");
    const float y = height, z = halfLength + 0.01f;
    const char* kinds[2] = {"PlateEU", "PlateUSA"};
    const Vector3 sizes[2] = {{0.52f, 0.11f, 0.01f}, {0.3f, 0.15f, 0.01f}};
    for (int k = 0; k < 2; ++k) {
        GameObject* plate = AddNode(holder->transform(), kinds[k]);
        for (float side : {1.f, -1.f}) {
            GameObject* face = AddBox(plate->transform(), side > 0 ? "Front" : "Back", {0.f, y, side * z}, sizes[k],
                                      k == 0 ? plateWhite : plateYellow, false);
            auto* text = face->AddComponent<engine::TextMesh>();
            text->text = "Q-MRK";
            text->color = Color::black();
            plates->Texts.push_back(text);
        }
        plate->SetActive(k == 0);
        plates->Plates[static_cast<size_t>(k)] = plate;
    }
    return plates;
}

std::shared_ptr<WheelCatalogue> BuildWheelCatalogue() {
    auto c = std::make_shared<WheelCatalogue>();
    c->wheels.push_back({WheelModel("Wheel Steel", 0.35f, 0.22f, MakeMaterial("RimSteel", {0.6f, 0.6f, 0.6f})), 0});
    c->wheels.push_back({WheelModel("Wheel Sport", 0.36f, 0.24f, MakeMaterial("RimSport", {0.8f, 0.8f, 0.85f})), 1500});
    c->wheels.push_back(
        {WheelModel("Wheel Offroad", 0.4f, 0.28f, MakeMaterial("RimOffroad", {0.2f, 0.2f, 0.2f})), 3000});
    c->wheels.push_back(
        {WheelModel("Wheel Chrome", 0.37f, 0.24f, MakeMaterial("RimChrome", {0.9f, 0.9f, 0.95f})), 4500});
    return c;
}

std::shared_ptr<PelkChangableSpoiler> BuildSpoilerCatalogue() {
    auto c = std::make_shared<PelkChangableSpoiler>();
    c->spoilerls = {{0}, {500}, {1200}, {2500}};
    return c;
}

namespace {

std::vector<AllowedCar::AllowedOnlineCarList> CarModels(const WheelCatalogue& wheels) {
    std::vector<AllowedCar::AllowedOnlineCarList> cars;
    int index = 0;
    for (const CarSpec& s : kCars) cars.push_back({CarModel(index++, s, wheels)});
    return cars;
}

}  // namespace

std::shared_ptr<AllowedCar> BuildOfflineCars(const WheelCatalogue& wheels) {
    auto catalogue = std::make_shared<AllowedCar>();
    catalogue->cars = CarModels(wheels);
    return catalogue;
}

std::shared_ptr<AllowedCarOnline> BuildOnlineCars(const WheelCatalogue& wheels) {
    auto catalogue = std::make_shared<AllowedCarOnline>();
    catalogue->cars = CarModels(wheels);
    for (auto& entry : catalogue->cars) AddNetworkedPlayer(entry.car.get());
    return catalogue;
}

}  // namespace scenes
