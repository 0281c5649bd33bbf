#pragma once
// A car of the city or of a replay, without the player's additions: a body box on four default
// wheels driven by the kit's car controller. Police cars and the ghost car are built from it.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/vehicle/CarController.hpp"

namespace scenes {

struct PlainCarSpec {
    engine::Vector3 body{1.8f, 0.75f, 4.6f};  ///< width, height, length of the body box
    float clearance = 0.25f;                  ///< ground to the bottom of the body
    float mass = 1300.f;
    float wheelRadius = 0.35f;
    bool solidBody = true;  ///< false: the body is drawn only and touches nothing (a ghost)
};

/// Gives `root` a body, the kit's car controller and a "Body" box (untagged, so that nothing takes
/// it for the player's car; solid unless `solidBody` says not), and puts it and its children on `layer`.
engine::CarController* MakePlainCar(engine::GameObject* root, const PlainCarSpec& spec,
                                    const engine::MaterialPtr& paint, int layer);

}  // namespace scenes
