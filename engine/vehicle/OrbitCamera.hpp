#pragma once
// The kit's orbit camera: circles its target at a distance and height, looking at it, turning by
// itself while auto-rotation is on. Sits disabled on the main camera until something points it at
// a car and enables it. Mounted under a parent (a rig), its orbit turns with the parent.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Transform;

class OrbitCamera final : public Behaviour {
public:
    ENGINE_COMPONENT(OrbitCamera)

    Ref<Transform> target;
    float distance = 7.f;
    float height = 2.5f;
    float degreesPerSecond = 20.f;  ///< on game time, while autoRotate is on
    float angle = 0.f;              ///< degrees around the target's up axis, within the parent's turn
    bool autoRotate = true;         ///< off: the camera stays where it was put

    void SetTarget(Transform* t) { target = t; }
    /// Puts the camera at the turn of `rotation` around the target: its heading in the world,
    /// whatever the rig's turn (the camera keeps its height and distance).
    void SetCurrentRotation(Quaternion rotation);
    void LateUpdate() override;
};

}  // namespace engine
