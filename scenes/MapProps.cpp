#include "scenes/MapProps.hpp"

#include <string>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/VolumetricLightBeam.hpp"
#include "engine/resources/Resources.hpp"
#include "garage/CarCollisions.hpp"
#include "levels/ColumnControllerParking.hpp"
#include "levels/CoolerRotation.hpp"
#include "levels/ElevatorDoorController.hpp"
#include "levels/OpenDoorsTrigger.hpp"
#include "levels/StoneCollision.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "scenes/MapPropTemplates.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::MakeMaterial;
using engine::Transform;
using engine::Vector3;

namespace {

// A part that an animation moves: a kinematic body, so that it pushes what stands in its way.
GameObject* MovingPart(Transform* parent, const std::string& name, Vector3 localPosition) {
    GameObject* part = AddNode(parent, name, localPosition);
    part->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    return part;
}

}  // namespace

void BuildQuayBollards(Transform* parent) {
    static const auto stone = MakeMaterial("Bollard Stone", {0.55f, 0.53f, 0.5f});
    auto templates = engine::Assets::Get<MapPropTemplates>(kMapPropTemplatesAsset);
    GameObject* quay = AddNode(parent, "Quay", {36.f, 0.f, 0.f});
    for (int i = 0; i < 4; ++i) {
        GameObject* bollard = AddBox(quay->transform(), "Bollard " + std::to_string(i), {0.f, 0.5f, 10.f + 10.f * i},
                                     {0.6f, 1.f, 0.6f}, stone);
        // Held to the quay, so the stone stays where it stands when a car hits it.
        bollard->AddComponent<engine::FixedJoint>();
        auto* hit = bollard->AddComponent<StoneCollision>();
        if (templates) hit->StonesPs = templates->stoneBurst;
        GameObject* lamp = AddNode(bollard->transform(), "Lamp", {0.f, 2.5f, 0.f}, {90.f, 0.f, 0.f});
        auto* light = lamp->AddComponent<engine::Light>();
        light->type = engine::LightType::Spot;
        light->color = {1.f, 0.85f, 0.6f};
        light->range = 10.f;
        lamp->AddComponent<engine::VolumetricLightBeam>()->color = light->color;
        AddBox(bollard->transform(), "Post", {0.f, 1.5f, 0.f}, {0.12f, 2.f, 0.12f}, stone, false);
    }
}

void BuildCarParkEntrance(Transform* parent) {
    static const auto concrete = MakeMaterial("CarPark Concrete", {0.5f, 0.5f, 0.52f});
    static const auto metal = MakeMaterial("CarPark Door", {0.35f, 0.4f, 0.45f});
    static const auto steel = MakeMaterial("CarPark Lift", {0.7f, 0.7f, 0.72f});
    // In front of the north wall (z 63), its trigger reaching no nearer to the play area than z 52.
    GameObject* entrance = AddNode(parent, "CarParkEntrance", {15.f, 0.f, 59.f});
    Transform* root = entrance->transform();
    AddBox(root, "PillarLeft", {-4.f, 2.25f, 0.f}, {1.f, 4.5f, 1.f}, concrete);
    AddBox(root, "PillarRight", {4.f, 2.25f, 0.f}, {1.f, 4.5f, 1.f}, concrete);
    AddBox(root, "Lintel", {0.f, 4.75f, 0.f}, {9.f, 0.5f, 1.f}, concrete);
    AddBox(root, "Ceiling", {0.f, 5.1f, 2.f}, {9.f, 0.2f, 4.f}, concrete);

    // An up-and-over door: it swings up and back under the ceiling when a car drives up.
    GameObject* door = AddNode(root, "Door");
    auto* doorAnimator = door->AddComponent<engine::Animator>();
    GameObject* panel = MovingPart(door->transform(), "DoorPanel", {0.f, 2.25f, 0.f});
    AddBox(panel->transform(), "Leaf", {}, {7.f, 4.5f, 0.1f}, metal);
    doorAnimator->clips.push_back(
        {"Open", "Open", panel->transform(), {0.f, 2.25f, 0.f}, {0.f, 4.55f, 2.3f}, {}, {-90.f, 0.f, 0.f}, 1.5f, ""});
    GameObject* zone = AddNode(root, "DoorTrigger", {0.f, 1.f, -4.f});
    zone->layer = CarCollisions::IgnoredLayer;  // a zone, no obstacle for the parking sensors
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {7.f, 2.f, 6.f};
    zone->AddComponent<OpenDoorsTrigger>()->Open = doorAnimator;
    // Online each peer opens its own door for any car, its copies of the other players' included.
    zone->AddComponent<OpenDoorsTriggerNetwork>()->Open = doorAnimator;

    // A lift at the back, its sliding door worked from the keyboard.
    GameObject* lift = AddNode(root, "Lift", {-2.5f, 0.f, 3.3f});
    AddBox(lift->transform(), "Shaft", {0.f, 2.5f, 0.5f}, {2.4f, 5.f, 0.4f}, concrete);
    auto* liftAnimator = lift->AddComponent<engine::Animator>();
    lift->AddComponent<ElevatorDoorController>();
    GameObject* liftDoor = MovingPart(lift->transform(), "LiftDoor", {0.f, 1.1f, 0.f});
    AddBox(liftDoor->transform(), "Leaf", {}, {1.2f, 2.2f, 0.08f}, steel);
    liftAnimator->clips.push_back(
        {"Open", "Open", liftDoor->transform(), {0.f, 1.1f, 0.f}, {1.15f, 1.1f, 0.f}, {}, {}, 1.f, "DoorOpened"});
    liftAnimator->clips.push_back(
        {"Closed", "Close", liftDoor->transform(), {1.15f, 1.1f, 0.f}, {0.f, 1.1f, 0.f}, {}, {}, 1.f, "DoorClosed"});

    // Two columns of a base and a raised upper part, 3 m high.
    for (int i = 0; i < 2; ++i) {
        GameObject* column = AddNode(root, "Column " + std::to_string(i), {i == 0 ? -3.f : 3.f, 0.f, 2.5f});
        auto* collider = column->AddComponent<engine::BoxCollider>();
        collider->size = {0.6f, 1.f, 0.6f};
        AddBox(column->transform(), "Column_Base", {0.f, 0.5f, 0.f}, {0.6f, 1.f, 0.6f}, concrete, false);
        GameObject* up = AddNode(column->transform(), "Column_Up", {0.f, 1.f, 0.f});
        AddBox(up->transform(), "Mesh", {0.f, 0.5f, 0.f}, {0.5f, 1.f, 0.5f}, concrete, false);
        column->AddComponent<ColumnControllerParking>()->newHeight(2.f);
    }

    // The ventilation fan over the door.
    GameObject* fan = AddNode(root, "Cooler", {3.f, 4.f, 3.9f});
    fan->AddComponent<CoolerRotation>()->speed = 90.f;
    AddBox(fan->transform(), "Blades", {}, {1.2f, 0.15f, 0.05f}, metal, false);
}

}  // namespace scenes
