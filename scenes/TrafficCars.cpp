/*
 * Builds the car templates of a traffic vehicle pool, one for each entry in a table of kinds. The
 * pool builder has every kind assembled on a plain car, which then gets a cabin, a traffic driver,
 * lamps, body colours, plates and, for online play, network components. Later steps look up
 * children and components that earlier ones added, so their order matters.
 */
#include <string>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkTransform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/traffic/TrafficCar.hpp"
#include "garage/PlateHandler.hpp"
#include "garage/RandomizeColor.hpp"
#include "online/NetworkCar.hpp"
#include "scenes/CarModels.hpp"
#include "scenes/CityTraffic.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "scenes/PlainCar.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

struct TrafficCarKind {
    const char* name;
    // Width, height and length as x, y and z; half of z places the lamps and the plates.
    Vector3 body;
    float cabin;  ///< height of the glass on top
    float mass;
    float cruiseKmh;
};

const TrafficCarKind kKinds[] = {
    {"Hatch", {1.7f, 0.7f, 3.8f}, 0.55f, 1000.f, 34.f},
    {"Sedan", {1.8f, 0.75f, 4.6f}, 0.6f, 1300.f, 37.f},
    {"Estate", {1.8f, 0.8f, 4.7f}, 0.65f, 1400.f, 35.f},
    {"SUV", {2.0f, 0.95f, 4.9f}, 0.7f, 1800.f, 32.f},
};

// The six light groups: each a lamp that is lit while its object is active.
void AddLightGroups(GameObject* car, const TrafficCarKind& k) {
    auto* lights = car->AddComponent<engine::TrafficCarLights>();
    GameObject* holder = AddNode(car->transform(), "Lights");
    // For the Hatch, front is 3.8 / 2 = 1.9 and y is 0.25 + 0.7 * 0.6 = 0.67.
    const float front = k.body.z / 2.f, y = 0.25f + k.body.y * 0.6f;
    struct Group {
        const char* name;
        float z;
        Color color;
    };
    // The position in this list becomes the slot in lights->groups, so reordering it would hand
    // TrafficCarLights the wrong lamps; entry 0 also gets the long range below.
    const Group groups[engine::TrafficCarLights::kGroups] = {
        {"Front", front, Color::white()},        {"Reverse", -front, Color::white()},
        {"Rear", -front, {0.6f, 0.f, 0.f}},      {"Stop", -front, Color::red()},
        {"LeftBlinkers", 0.f, {1.f, 0.6f, 0.f}}, {"RightBlinkers", 0.f, {1.f, 0.6f, 0.f}},
    };
    for (int i = 0; i < engine::TrafficCarLights::kGroups; ++i) {
        GameObject* g = AddNode(holder->transform(), groups[i].name, {0.f, y, groups[i].z});
        auto* l = g->AddComponent<engine::Light>();
        l->type = engine::LightType::Point;
        l->color = groups[i].color;
        l->range = i == 0 ? 20.f : 3.f;
        g->SetActive(false);
        lights->groups[i] = g;
    }
}

GameObject* TrafficCarModel(const TrafficCarKind& k, bool online) {
    static const auto glass = engine::MakeMaterial("TrafficGlass", {0.1f, 0.12f, 0.15f, 0.8f});
    GameObject* car = GameObject::CreateTemplate(std::string("TrafficCar ") + k.name + (online ? " Online" : ""));
    PlainCarSpec spec;
    spec.body = k.body;
    spec.mass = k.mass;
    const auto paint = engine::MakeMaterial(std::string("TrafficPaint ") + k.name, {0.7f, 0.7f, 0.7f});
    engine::CarController* controller = MakePlainCar(car, spec, paint, kTrafficLayer);
    controller->canControl = false;
    controller->externalController = true;
    GameObject* body = car->transform()->Find("Body")->gameObject();
    // Half of each height stacks the cabin on the body: for the Hatch (0.7 + 0.55) / 2 = 0.625
    // between the two centres.
    AddBox(body->transform(), "Cabin", {0.f, (k.body.y + k.cabin) / 2.f, -0.2f},
           {k.body.x - 0.15f, k.cabin, k.body.z * 0.5f}, glass, false);
    car->AddComponent<engine::TrafficCar>()->cruiseSpeed = k.cruiseKmh;
    AddLightGroups(car, k);
    auto* colors = car->AddComponent<RandomizeColor>();
    colors->AvailableColors = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.2f, 0.7f},  {0.92f, 0.92f, 0.92f}, {0.1f, 0.1f, 0.1f},
                               {0.9f, 0.7f, 0.1f}, {0.2f, 0.5f, 0.25f}, {0.55f, 0.55f, 0.6f}};
    // The glass cabin is left out of the recoloured renderers; its material is shared by all the
    // kinds.
    colors->Body = {body->GetComponent<engine::MeshRenderer>()};
    colors->BodyOrder = {0};
    // Traffic plates carry a first name each.
    AddLicencePlates(car, spec.clearance + 0.2f, k.body.z / 2.f)->IsAI = true;
    if (online) {
        // The host spawns its pool's cars on every client, which know them by this name.
        car->AddComponent<engine::net::NetworkIdentity>()->assetId = car->name;
        auto* net = car->AddComponent<NetworkCar>();
        // The rigidbody and the lights are looked up on the car, so this has to come after the
        // steps that add them.
        net->rb = car->GetComponent<engine::Rigidbody>();
        net->playerCar = controller;
        net->vehicleLightComponent = car->GetComponent<engine::TrafficCarLights>();
        net->isAI = true;
        // Its pose, from the host's traffic to every client's copy.
        car->AddComponent<engine::net::NetworkTransform>();
    }
    // Runs once all children exist, so that cabin, lamps and plates get the layer too.
    SetLayerRecursively(car, kTrafficLayer);
    return car;
}

}  // namespace

// Each call makes a fresh set of templates, in the table's order.
std::shared_ptr<engine::TrafficVehiclePool> BuildTrafficPool(bool online) {
    auto pool = std::make_shared<engine::TrafficVehiclePool>();
    for (const TrafficCarKind& k : kKinds) pool->cars.emplace_back(TrafficCarModel(k, online));
    return pool;
}

}  // namespace scenes
