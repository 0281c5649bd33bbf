#include "engine/vehicle/OrbitCamera.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

void OrbitCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    angle = Mathf::Repeat(angle + degreesPerSecond * Time::deltaTime, 360.f);
    const Vector3 offset = Quaternion::Euler({0.f, angle, 0.f}) * Vector3{0.f, height, -distance};
    transform()->SetPosition(t->position() + offset);
    transform()->LookAt(t->position());
}

}  // namespace engine
