/*
 * Keeps one wheel angle that a drag sets and Update winds back to zero once the finger lifts. A
 * drag is measured from the press point and the angle at that moment, so catching a wheel on its
 * way back does not make it jump.
 */
#include "engine/vehicle/SteeringWheel.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
    held_ = true;
    pressX_ = e.position.x;
    angleAtPress_ = angle_;
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
    if (!held_) return;
    // On a 1000 pixel wide screen full lock takes 150 pixels, so 75 from the middle gives 100
    // degrees.
    const float fullLock = dragToFullLock * static_cast<float>(Screen::width);
    if (fullLock <= 0.f) return;
    const float turned = angleAtPress_ + (e.position.x - pressX_) / fullLock * maximumSteeringAngle;
    angle_ = Mathf::Clamp(turned, -maximumSteeringAngle, maximumSteeringAngle);
}

void SteeringWheel::OnPointerUp(const PointerEventData&) { held_ = false; }

void SteeringWheel::Update() {
    if (held_ || angle_ == 0.f) return;
    const float step = wheelReleasedSpeed * Time::unscaledDeltaTime;
    // The last step lands exactly on 0 instead of overshooting to the other side.
    angle_ = std::fabs(angle_) <= step ? 0.f : angle_ - std::copysign(step, angle_);
}

void SteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0.f;
}

std::string SteeringWheel::InspectState() const {
    if (angle_ == 0.f) return "";
    return "steering wheel " + std::to_string(Mathf::RoundToInt(std::fabs(angle_))) + " deg " +
           (angle_ < 0.f ? "left" : "right");
}

}  // namespace engine
