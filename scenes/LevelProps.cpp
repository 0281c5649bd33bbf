/*
 * Assembles the templates of the placeable level objects from boxes, colliders, bodies and
 * behaviours, and collects them in one LevelElements catalogue. BuildLevelElements drives it: it
 * passes a shared Palette and the online flag to one builder per kind, and each of these starts
 * with NewTemplate for its name and tag. Numbered kinds also store their index in a component, and
 * it equals their place in the catalogue's list. The barrier and container 2 share LiftingArm and
 * OpenZone, where the online flag chooses the component that opens the arm.
 */
#include "scenes/LevelProps.hpp"

#include <string>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "garage/CarCollisions.hpp"
#include "garage/RandomizeColor.hpp"
#include "levels/BarricadeLight.hpp"
#include "levels/BarrierLogo.hpp"
#include "levels/BarrierManager.hpp"
#include "levels/ContainerProps.hpp"
#include "levels/EnableAnimator.hpp"
#include "levels/HideArrowTrigger.hpp"
#include "levels/ObstacleProps.hpp"
#include "levels/ParkingTarget.hpp"
#include "levels/PropCar.hpp"
#include "levels/PropTables.hpp"
#include "online/BarrierManagerNetwork.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::MakeMaterial;
using engine::MaterialPtr;
using engine::Vector3;

namespace {

// The materials the builders share, made once by the static in BuildLevelElements, so the
// single-player and online catalogues draw on the same set. The containers array is indexed by
// container number and must have an entry for each index BuildLevelElements passes, now 0 to 2.
struct Palette {
    MaterialPtr spotSurface = MakeMaterial("ParkingSurface", {1.f, 0.2f, 0.2f, 0.35f});
    MaterialPtr spotLine = MakeMaterial("ParkingLine", {1.f, 0.2f, 0.2f, 1.f});
    MaterialPtr cone = MakeMaterial("ConeOrange", {1.f, 0.45f, 0.05f});
    MaterialPtr arrow = MakeMaterial("RoadArrow", {0.95f, 0.95f, 0.95f});
    MaterialPtr post = MakeMaterial("BarrierPost", {0.25f, 0.25f, 0.28f});
    MaterialPtr arm = MakeMaterial("BarrierArm", {0.9f, 0.1f, 0.1f});
    MaterialPtr logo = MakeMaterial("LogoBarrier", {0.85f, 0.85f, 0.8f});
    MaterialPtr glass = MakeMaterial("CarGlass", {0.1f, 0.12f, 0.15f, 0.8f});
    MaterialPtr wood = MakeMaterial("TableWood", {0.55f, 0.35f, 0.2f});
    MaterialPtr crate = MakeMaterial("Crate", {0.6f, 0.5f, 0.3f});
    MaterialPtr containers[3] = {MakeMaterial("ContainerBlue", {0.1f, 0.3f, 0.7f}),
                                 MakeMaterial("ContainerRed", {0.7f, 0.15f, 0.1f}),
                                 MakeMaterial("ContainerGreen", {0.15f, 0.5f, 0.2f})};
};

// The suffix separates the two catalogues by name only: the online cone is called "Cone Online"
// but its tag stays "Cone", so a comparison of tags treats both alike.
GameObject* NewTemplate(const std::string& name, const char* kind, bool online) {
    GameObject* t = GameObject::CreateTemplate(online ? name + " Online" : name);
    t->tag = kind;
    return t;
}

// Trigger, surface and corner nodes describe the same 3.4 by 6.5 footprint, so a change of size
// has to be made in all three places.
GameObject* ParkingSpot(const Palette& p, bool online) {
    GameObject* t = NewTemplate("ParkingTarget", "ParkingTarget", online);
    // The spot sizes its trigger to the car once the car exists; this is its size before that.
    auto* trigger = t->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    // From below the ground to above a car's body: the sizing keeps the height.
    trigger->center = {0.f, 0.75f, 0.f};
    trigger->size = {3.4f, 2.5f, 6.5f};
    auto* line = t->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->SetSharedMaterial(p.spotLine);
    GameObject* surface =
        AddBox(t->transform(), "BgSurface", {0.f, 0.01f, 0.f}, {3.4f, 0.01f, 6.5f}, p.spotSurface, false);
    auto* spot = t->AddComponent<ParkingTarget>();
    spot->targetLine = line;
    spot->BgSurface = surface->GetComponent<engine::MeshRenderer>();
    spot->incorrectColor = {1.f, 0.2f, 0.2f, 1.f};
    spot->correctColor = {0.2f, 1.f, 0.3f, 1.f};
    spot->alpha = 0.35f;
    spot->triggerSensibility = {0.3f, 0.5f};
    // Half the footprint each way: 3.4 / 2 = 1.7 and 6.5 / 2 = 3.25. The order is +x then -x at
    // the +z end, then the same at the -z end, and dimensionsTransform keeps it by index.
    const Vector3 corners[4] = {{1.7f, 0.f, 3.25f}, {-1.7f, 0.f, 3.25f}, {1.7f, 0.f, -3.25f}, {-1.7f, 0.f, -3.25f}};
    for (int i = 0; i < 4; ++i)
        spot->dimensionsTransform[i] = AddNode(t->transform(), "Corner" + std::to_string(i), corners[i])->transform();
    return t;
}

GameObject* Cone(const Palette& p, bool online) {
    GameObject* t = NewTemplate("Cone", "Cone", online);
    auto* body = t->AddComponent<engine::Rigidbody>();
    body->SetMass(3.f);
    AddBox(t->transform(), "ConeMesh", {0.f, 0.35f, 0.f}, {0.4f, 0.7f, 0.4f}, p.cone);
    return t;
}

// The paint is the first child, hidden while a car stands on the arrow.
GameObject* Arrow(const Palette& p, const char* kind, bool online) {
    GameObject* t = NewTemplate(kind, kind, online);
    AddBox(t->transform(), "Paint", {}, {1.2f, 0.01f, 3.f}, p.arrow, false);
    auto* zone = t->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->center = {0.f, 0.75f, 0.f};
    zone->size = {1.2f, 1.5f, 3.f};
    t->layer = CarCollisions::IgnoredLayer;  // a zone, no obstacle for the parking sensors
    t->AddComponent<HideArrowTrigger>();
    return t;
}

// An arm that rises 85 degrees about its pivot on "Open" in 0.8 s. The pivot carries a kinematic
// body, so the raised arm leaves the lane and a car under it is pushed, not passed through.
engine::Animator* LiftingArm(GameObject* t, const std::string& name, Vector3 pivot, float length,
                             const MaterialPtr& m) {
    auto* animator = t->AddComponent<engine::Animator>();
    // The pivot is a node of its own because the clip turns it: the arm box hangs from it
    // off-centre and so swings about its end, not its middle.
    GameObject* arm = AddNode(t->transform(), name + "Pivot", pivot);
    arm->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    // Shifted by half its length, the box begins at the pivot and extends towards +x. The
    // barrier's 4.2 arm with its pivot at x -2.1 therefore closes x -2.1 to 2.1.
    AddBox(arm->transform(), name, {length / 2.f, 0.f, 0.f}, {length, 0.12f, 0.12f}, m);
    // A positive turn about z lifts the +x end. At 85 degrees a 4.2 arm ends about 4.18 above the
    // pivot and still reaches 0.37 sideways, so it stops just short of upright.
    animator->clips.push_back({"Open", "Open", arm->transform(), {}, {}, {}, {0.f, 0.f, 85.f}, 0.8f, ""});
    return animator;
}

// The zone in which a car opens a barrier: single-player, the player's car (BarrierManager);
// online, any player's car through the networked barrier.
void OpenZone(GameObject* t, engine::Animator* animator, Vector3 centre, Vector3 size, bool online) {
    GameObject* zone = AddNode(t->transform(), "OpenTrigger", centre);
    zone->layer = CarCollisions::IgnoredLayer;
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // One of the two components is added, never both, and either gets the same animator, so the
    // arm is the same in both modes and only what sets it off differs.
    if (online) zone->AddComponent<BarrierManagerNetwork>()->Open = animator;
    else zone->AddComponent<BarrierManager>()->Open = animator;
}

// A boom barrier across a lane. Online, its trigger opens it for both players.
GameObject* Barrier(const Palette& p, bool online) {
    GameObject* t = NewTemplate("ParkBarrier", "ParkBarrier", online);
    AddBox(t->transform(), "Post", {-2.2f, 0.6f, 0.f}, {0.3f, 1.2f, 0.3f}, p.post);
    engine::Animator* animator = LiftingArm(t, "Arm", {-2.1f, 1.f, 0.f}, 4.2f, p.arm);
    // Cars come from either side: the zone reaches 5 m out on both, so the arm is up in time.
    OpenZone(t, animator, {0.f, 1.f, 0.f}, {4.4f, 2.f, 10.f}, online);
    return t;
}

// The index selects the row of sizes and must be 0 to 3, the rows the table has. It also becomes
// the carID and part of the paint's name.
GameObject* ParkedCar(const Palette& p, int index, bool online) {
    struct Size {
        Vector3 body;
        Vector3 cabin;
    };
    static const Size sizes[4] = {{{1.7f, 0.7f, 3.8f}, {1.5f, 0.55f, 2.0f}},
                                  {{1.8f, 0.75f, 4.6f}, {1.6f, 0.6f, 2.4f}},
                                  {{2.0f, 0.9f, 4.9f}, {1.8f, 0.7f, 2.8f}},
                                  {{2.1f, 1.4f, 5.4f}, {2.0f, 0.6f, 1.4f}}};
    GameObject* t = NewTemplate("PropCar " + std::to_string(index), "PropCar", online);
    t->AddComponent<PropCar>()->carID = index;
    const Size& s = sizes[index];
    MaterialPtr paint = MakeMaterial("PropCarPaint" + std::to_string(index), {0.6f, 0.6f, 0.6f});
    GameObject* body = AddBox(t->transform(), "Body", {0.f, 0.3f + s.body.y / 2.f, 0.f}, s.body, paint);
    // The cabin hangs from the body, so its offset is measured from the body's centre: for car 0,
    // (0.7 + 0.55) / 2 = 0.625, which puts the cabin's floor at 0.35, exactly the top of the body.
    AddBox(body->transform(), "Cabin", {0.f, (s.body.y + s.cabin.y) / 2.f, -0.2f}, s.cabin, p.glass, false);
    auto* colors = t->AddComponent<RandomizeColor>();
    colors->AvailableColors = {
        {0.8f, 0.1f, 0.1f}, {0.1f, 0.2f, 0.7f}, {0.9f, 0.9f, 0.9f}, {0.1f, 0.1f, 0.1f}, {0.9f, 0.7f, 0.1f}};
    colors->Body = {body->GetComponent<engine::MeshRenderer>()};
    colors->BodyOrder = {0};
    return t;
}

GameObject* Logo(const Palette& p, int index, bool online) {
    GameObject* t = NewTemplate("BarrierLogo " + std::to_string(index), "BarrierLogo", online);
    t->AddComponent<BarrierLogo>()->barrierID = index;
    const float length = index == 0 ? 3.f : 5.f;
    AddBox(t->transform(), "Block", {0.f, 0.5f, 0.f}, {0.6f, 1.f, length}, p.logo);
    return t;
}

// Containers 0 and 1 are plain boxes; 2 has a gate that opens as a barrier online.
GameObject* ShippingContainer(const Palette& p, int index, bool online) {
    GameObject* t = NewTemplate("Container " + std::to_string(index), "Container", online);
    t->AddComponent<ContainerProps>()->containerID = index;
    const float length = index == 1 ? 12.f : 6.f;
    AddBox(t->transform(), "Box", {0.f, 1.3f, 0.f}, {2.4f, 2.6f, length}, p.containers[index]);
    if (index == 2) {
        // The box is 6 long, so its -z face is at z -3; the gate stands half a metre in front of
        // it and its 2.4 arm covers the container's full width.
        engine::Animator* animator = LiftingArm(t, "Gate", {-1.2f, 1.f, -3.5f}, 2.4f, p.arm);
        // Unlike the barrier's zone, this one lies on one side only: centre z -6 and depth 5 give
        // z -8.5 to -3.5, from the gate outwards.
        OpenZone(t, animator, {0.f, 1.f, -6.f}, {2.6f, 2.f, 5.f}, online);
    }
    return t;
}

GameObject* Table(const Palette& p, int index, bool online) {
    GameObject* t = NewTemplate("Table " + std::to_string(index), "Tables", online);
    t->AddComponent<PropTables>()->tableID = index;
    t->AddComponent<engine::Rigidbody>()->SetMass(25.f);
    const Vector3 top = index == 0 ? Vector3{1.2f, 0.06f, 0.8f} : Vector3{2.f, 0.06f, 0.9f};
    AddBox(t->transform(), "Top", {0.f, 0.75f, 0.f}, top, p.wood);
    // One block stands for the legs, 0.1 in from each edge of the top. It ends at y 0.72, where
    // the top, 0.06 thick around 0.75, begins.
    AddBox(t->transform(), "Legs", {0.f, 0.36f, 0.f}, {top.x - 0.2f, 0.72f, top.z - 0.2f}, p.wood, false);
    return t;
}

// A blinking lamp on a road-works block: its flare follows a one-second pulse. The animator starts
// switched off and the lamp switches it on, so the pulse begins with the lamp.
void WorksLamp(GameObject* t, Vector3 at) {
    GameObject* lamp = AddNode(t->transform(), "WorksLamp", at);
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {1.f, 0.6f, 0.1f};
    light->range = 4.f;
    lamp->AddComponent<engine::LensFlare>()->scale = 0.6f;
    auto* blink = lamp->AddComponent<BarricadeLight>();
    auto* animator = lamp->AddComponent<engine::Animator>();
    // The channel writes the curve's value into _light: 0.1 at the start, 0.55 at a quarter
    // second, 1 at half a second and 0.1 again at the end, so repeats join without a jump. The
    // cast is valid because the component stored beside it is this lamp's BarricadeLight.
    animator->floatChannels.push_back(
        {blink, [](engine::Component* c, float v) { static_cast<BarricadeLight*>(c)->_light = v; },
         engine::AnimationCurve::Linear({{0.f, 0.1f}, {0.5f, 1.f}, {1.f, 0.1f}}), true});
    animator->SetEnabled(false);
    lamp->AddComponent<EnableAnimator>();
}

// Ready-made groups: a cone row, a crate stack, a road-works block.
GameObject* Obstacles(const Palette& p, int index, bool online) {
    GameObject* t = NewTemplate("Obstacles " + std::to_string(index), "ObstaclesProps", online);
    t->AddComponent<ObstacleProps>()->obstacleID = index;
    auto cone = [&](Vector3 at) {
        GameObject* c = AddNode(t->transform(), "Cone", at);
        c->AddComponent<engine::Rigidbody>()->SetMass(3.f);
        AddBox(c->transform(), "ConeMesh", {0.f, 0.35f, 0.f}, {0.4f, 0.7f, 0.4f}, p.cone);
    };
    // Index 0 is the cone row and 1 the crate stack; every other index falls to the road-works
    // block.
    switch (index) {
        case 0:
            for (float x : {-1.5f, 0.f, 1.5f}) cone({x, 0.f, 0.f});
            break;
        case 1:
            AddBox(t->transform(), "Crate", {-0.6f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, p.crate);
            AddBox(t->transform(), "Crate", {0.6f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, p.crate);
            AddBox(t->transform(), "Crate", {0.f, 1.5f, 0.f}, {1.f, 1.f, 1.f}, p.crate);
            break;
        default:
            AddBox(t->transform(), "Works", {0.f, 0.5f, 0.f}, {3.f, 1.f, 0.4f}, p.logo);
            cone({-2.f, 0.f, -1.f});
            cone({2.f, 0.f, -1.f});
            for (float x : {-1.2f, 1.2f}) WorksLamp(t, {x, 1.15f, 0.f});
            break;
    }
    return t;
}

}  // namespace

std::shared_ptr<LevelElements> BuildLevelElements(bool online) {
    static const Palette palette;
    auto e = std::make_shared<LevelElements>();
    e->parkingTarget = ParkingSpot(palette, online);
    e->Cone = Cone(palette, online);
    e->leftArrow = Arrow(palette, "LeftArrow", online);
    e->rightArrow = Arrow(palette, "RightArrow", online);
    e->forwardArrow = Arrow(palette, "ForwardArrow", online);
    e->ParkBarrier = Barrier(palette, online);
    // Append order matters: an element's position in each list equals the index stored in its
    // component, so propCars[2] has carID 2. The loop bounds must stay within what the builders
    // support, such as four car sizes and three container materials.
    for (int i = 0; i < 4; ++i) e->propCars.push_back(ParkedCar(palette, i, online));
    for (int i = 0; i < 2; ++i) e->barrierLogo.push_back(Logo(palette, i, online));
    for (int i = 0; i < 3; ++i) e->containers.push_back(ShippingContainer(palette, i, online));
    for (int i = 0; i < 2; ++i) e->tables.push_back(Table(palette, i, online));
    for (int i = 0; i < 3; ++i) e->PremadeObstacles.push_back(Obstacles(palette, i, online));
    return e;
}

}  // namespace scenes
