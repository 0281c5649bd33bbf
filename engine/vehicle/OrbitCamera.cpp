/*
 * Derives the camera's place from one stored angle, so SetCurrentRotation only changes that angle
 * and the next LateUpdate with a target moves the camera.
 */
#include "engine/vehicle/OrbitCamera.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

void OrbitCamera::SetCurrentRotation(Quaternion rotation) {
    const Transform* rig = transform()->parent();
    // LateUpdate multiplies by the rig's rotation, so it is divided out here; otherwise the rig's
    // turn would count twice.
    const Quaternion within = rig ? Quaternion::Inverse(rig->rotation()) * rotation : rotation;
    angle = Mathf::Repeat(within.eulerAngles().y, 360.f);
}

void OrbitCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    if (autoRotate) angle = Mathf::Repeat(angle + degreesPerSecond * Time::deltaTime, 360.f);
    // The orbit turns with the rig the camera is mounted on (the garage's turntable pivot).
    const Transform* rig = transform()->parent();
    const Quaternion frame = rig ? rig->rotation() : Quaternion::identity();
    // At angle 90 the offset becomes (-distance, height, 0) before the rig's turn.
    const Vector3 offset = frame * (Quaternion::Euler({0.f, angle, 0.f}) * Vector3{0.f, height, -distance});
    transform()->SetPosition(t->position() + offset);
    transform()->LookAt(t->position());
}

}  // namespace engine
