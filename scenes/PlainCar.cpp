/*
 * Turns a root object into a drivable car from a spec, with a rigid body, a car controller and a
 * body box. The layer is set last, because SetLayerRecursively reaches only the children that
 * exist by then.
 */
#include "scenes/PlainCar.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

engine::CarController* MakePlainCar(engine::GameObject* root, const PlainCarSpec& s, const engine::MaterialPtr& paint,
                                    int layer) {
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(s.mass);
    body->SetAngularDrag(0.5f);
    auto* car = root->AddComponent<engine::CarController>();
    car->wheelRadius = s.wheelRadius;
    car->brakeForce = 12.f * s.mass;
    // Wheels sit 0.1 in from each side and 0.9 in from each end: the default body, 1.8 wide and
    // 4.6 long, gives hx 0.8 and hz 1.4.
    const float hx = s.body.x / 2.f - 0.1f, hz = s.body.z / 2.f - 0.9f;
    car->defaultWheelPositions = {engine::Vector3{-hx, s.wheelRadius, hz}, engine::Vector3{hx, s.wheelRadius, hz},
                                  engine::Vector3{-hx, s.wheelRadius, -hz}, engine::Vector3{hx, s.wheelRadius, -hz}};
    AddBox(root->transform(), "Body", {0.f, s.clearance + s.body.y / 2.f, 0.f}, s.body, paint, s.solidBody);
    SetLayerRecursively(root, layer);
    return car;
}

}  // namespace scenes
