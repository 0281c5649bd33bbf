#pragma once
// The kit's orbit camera: circles its target at a distance and height, looking at it. Sits
// disabled on the main camera until something points it at a car and enables it. Mounted under
// a parent (a rig), its orbit turns with the parent.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Transform;

class OrbitCamera final : public Behaviour {
public:
    ENGINE_COMPONENT(OrbitCamera)

    Ref<Transform> target;
    float distance = 7.f;
    float height = 2.5f;
    float degreesPerSecond = 20.f;  ///< on game time
    float angle = 0.f;              ///< degrees around the target's up axis, within the parent's turn

    void SetTarget(Transform* t) { target = t; }
    void LateUpdate() override;
};

}  // namespace engine
