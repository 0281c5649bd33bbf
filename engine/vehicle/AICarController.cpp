#include "engine/vehicle/AICarController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/CarController.hpp"

namespace engine {

namespace {
constexpr float kBraking = 5.f;  // m/s², what its brakes are reckoned to take off
}  // namespace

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
    // A car that was held still kept its handbrake on; a driver lets it off.
    c->handbrakeInput = 0.f;
    const float dt = Time::fixedDeltaTime;
    Transform* target = CurrentTarget();
    if (!target) {
        c->direction = 1;
        c->throttleInput = c->steerInput = 0.f;
        c->brakeInput = c->speed > 1.f ? 1.f : 0.f;
        stuckFor_ = backingUp_ = 0.f;
        return;
    }
    Vector3 local = transform()->InverseTransformPoint(target->position());
    float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    float steer = Mathf::Clamp(angle / std::max(fullLockAngle, 1.f), -1.f, 1.f);
    float dist = Vector3(local.x, 0.f, local.z).magnitude();
    if (backingUp_ > 0.f) {
        // In reverse the brake pedal drives; the wheels turned the other way swing the nose round.
        backingUp_ -= dt;
        c->direction = -1;
        c->throttleInput = 0.f;
        c->brakeInput = throttle;
        c->steerInput = -steer;
        return;
    }
    c->direction = 1;
    c->steerInput = steer;
    // It brakes in time to stop short of the target, not on it: its stopping distance grows with
    // the square of its speed.
    const float v = std::max(c->forwardSpeed(), 0.f) / 3.6f;
    if (dist > stopDistance + v * v / (2.f * kBraking)) {
        c->throttleInput = throttle;
        c->brakeInput = 0.f;
        // Pressing on without getting anywhere: a wall or a car is in the way.
        stuckFor_ = std::fabs(c->forwardSpeed()) < 1.f ? stuckFor_ + dt : 0.f;
        if (stuckFor_ >= stuckSeconds) {
            stuckFor_ = 0.f;
            backingUp_ = backUpSeconds;
        }
    } else {
        stuckFor_ = 0.f;
        c->throttleInput = 0.f;
        c->brakeInput = c->forwardSpeed() > 1.f ? 1.f : 0.f;
    }
}

}  // namespace engine
