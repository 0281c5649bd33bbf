/*
 * Computes the pose the current mode wants from the car's transform, then either jumps to it or
 * eases towards it. Desired holds the mode rules; without a car it returns false with its outputs
 * untouched, and both SnapToTarget and LateUpdate then leave the camera where it is.
 */
#include "engine/vehicle/VehicleCamera.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/CarController.hpp"

namespace engine {

void VehicleCamera::SetTarget(CarController* car) {
    playerCar = car;
    SnapToTarget();
}

void VehicleCamera::ChangeCamera() {
    cameraMode = cameraMode == CameraMode::TPS   ? CameraMode::FPS
                 : cameraMode == CameraMode::FPS ? CameraMode::TOP
                                                 : CameraMode::TPS;
}

bool VehicleCamera::Desired(Vector3& pos, Quaternion& rot) const {
    CarController* car = playerCar.get();
    if (!car) return false;
    const Transform* t = car->transform();
    // Follow the heading only, so the view does not roll with the body.
    Vector3 fwd = t->forward();
    fwd.y = 0.f;
    // A car pointing straight up or down has no horizontal heading, so world forward stands in.
    fwd = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward();
    Vector3 target = t->position();
    switch (cameraMode) {
        case CameraMode::TPS:
            pos = target - fwd * distance + Vector3::up() * height;
            rot = Quaternion::LookRotation((target + Vector3::up() * 0.8f) - pos);
            break;
        case CameraMode::FPS:
            pos = t->TransformPoint({0.f, 1.2f, 0.3f});
            rot = Quaternion::LookRotation(t->forward(), t->up());
            break;
        case CameraMode::TOP:
            pos = target + Vector3::up() * topHeight;
            // World up would be parallel to this view, so the heading serves as up and the car
            // points to the top of the picture.
            rot = Quaternion::LookRotation(Vector3::down(), fwd);
            break;
    }
    return true;
}

void VehicleCamera::SnapToTarget() {
    Vector3 p;
    Quaternion q;
    if (Desired(p, q)) transform()->SetPositionAndRotation(p, q);
}

void VehicleCamera::LateUpdate() {
    Vector3 p;
    Quaternion q;
    if (!Desired(p, q)) return;
    // The exponential keeps the catch-up independent of frame rate: at followSpeed 6 and 1/60 s, k
    // is about 0.095.
    float k = 1.f - std::exp(-followSpeed * Time::deltaTime);
    Transform* t = transform();
    t->SetPositionAndRotation(Vector3::Lerp(t->position(), p, k), Quaternion::Slerp(t->rotation(), q, k));
}

}  // namespace engine
