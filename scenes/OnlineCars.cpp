/*
 * Adds the networked parts to a car model that is already built. The Test component is the hub: it
 * receives the car controller, the lights, the name tag and the wheel pivots. NetworkTransform
 * lists the same four pivots as its children, so both components work on the same transforms. The
 * controller and the "Wheels" and "Lights" nodes are looked up, not created, so the model must
 * have them before the call.
 */
#include "scenes/OnlineCars.hpp"

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkTransform.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/WaypointIndicator.hpp"
#include "engine/vehicle/CarController.hpp"
#include "online/NetworkCustomize.hpp"
#include "online/Test.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::GameObject;
using engine::Transform;

namespace {

// A missing node and a node without a Light both give null, and the caller leaves that lamp out of
// the list.
engine::Light* LightAt(GameObject* car, const char* path) {
    Transform* t = car->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Light>() : nullptr;
}

}  // namespace

void AddNetworkedPlayer(GameObject* car) {
    auto* identity = car->AddComponent<engine::net::NetworkIdentity>();
    // The id is built from the object's name, so the name must be set before this call and differ
    // between models: "Sedan" gives "Online Sedan".
    identity->assetId = "Online " + car->name;
    // The wheel holder is the car's second child, as the networked car looks for it.
    Transform* wheels = car->transform()->Find("Wheels");
    if (wheels) wheels->SetSiblingIndex(1);

    car->AddComponent<NetworkCustomize>();
    auto* player = car->AddComponent<::Test>();
    player->carController = car->GetComponent<engine::CarController>();
    // Headlights first: the other copies smooth lights 0 and 1.
    for (const char* path : {"Lights/HeadlightL", "Lights/HeadlightR", "Lights/BrakeL", "Lights/BrakeR"})
        if (engine::Light* light = LightAt(car, path)) player->lights.push_back(light);

    GameObject* tag = AddNode(car->transform(), "NameTag", {0.f, 2.4f, 0.f});
    auto* text = tag->AddComponent<engine::TextMesh>();
    text->text = "";
    player->nameTransform = tag->transform();
    player->playerNameText = text;

    GameObject* hidden = AddNode(car->transform(), "InvisiblePivots");
    hidden->SetActive(false);
    auto* pose = car->AddComponent<engine::net::NetworkTransform>();
    // Each pivot is stored in step in both lists, so pivot 2 is invisiblePivots[2] and the third
    // one pushed to the pose's children.
    for (int i = 0; i < 4; ++i) {
        Transform* pivot = AddNode(hidden->transform(), "Pivot " + std::to_string(i))->transform();
        player->invisiblePivots[static_cast<size_t>(i)] = pivot;
        pose->children.push_back(pivot);
    }

    auto* marker = car->AddComponent<engine::WaypointIndicator>();
    marker->SetEnabled(false);
    // AddNode sets no layer itself, so the two new branches are given the car's own here.
    SetLayerRecursively(tag, car->layer);
    SetLayerRecursively(hidden, car->layer);
}

}  // namespace scenes
