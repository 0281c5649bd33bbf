#include "engine/vehicle/AICarController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/vehicle/CarController.hpp"

namespace engine {

CarController* AICarController::car() const { return GetComponent<CarController>(); }

Transform* AICarController::CurrentTarget() const {
    if (Transform* t = targetChase.get()) return t;
    Transform* best = nullptr;
    float bestDist = 0.f;
    for (const Ref<Transform>& r : targetsInZone) {
        Transform* t = r.get();
        if (!t) continue;
        float d = (t->position() - transform()->position()).sqrMagnitude();
        if (!best || d < bestDist) {
            best = t;
            bestDist = d;
        }
    }
    return best;
}

void AICarController::OnEnable() {
    if (CarController* c = car()) c->externalController = true;
}

void AICarController::OnDisable() {
    if (CarController* c = car()) {
        c->throttleInput = c->steerInput = 0.f;
        c->brakeInput = 1.f;
    }
}

void AICarController::FixedUpdate() {
    CarController* c = car();
    if (!c) return;
    c->externalController = true;
    Transform* target = CurrentTarget();
    if (!target) {
        c->throttleInput = c->steerInput = 0.f;
        c->brakeInput = c->speed > 1.f ? 1.f : 0.f;
        return;
    }
    Vector3 local = transform()->InverseTransformPoint(target->position());
    float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    c->steerInput = Mathf::Clamp(angle / std::max(fullLockAngle, 1.f), -1.f, 1.f);
    float dist = Vector3(local.x, 0.f, local.z).magnitude();
    if (dist > stopDistance) {
        c->throttleInput = throttle;
        c->brakeInput = 0.f;
    } else {
        c->throttleInput = 0.f;
        c->brakeInput = c->forwardSpeed() > 1.f ? 1.f : 0.f;
    }
}

}  // namespace engine
