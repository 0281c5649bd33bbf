/*
 * Turns held on-screen buttons into the shared VehicleSettings::mobile record. Update first
 * switches the steering widgets to match the setting and then reads them, so the reading sees the
 * widget that is showing. Disabling zeroes the record, so no press outlives the controls.
 */
#include "engine/vehicle/MobileControls.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/SteeringWheel.hpp"
#include "engine/vehicle/VehicleSettings.hpp"

namespace engine {

MobileControls* MobileControls::Current() { return current_.get(); }

void MobileControls::Awake() { current_ = this; }

void MobileControls::Update() {
    ApplySteering();
    ReadButtons(Time::deltaTime);
}

void MobileControls::OnDisable() { VehicleSettings::mobile = MobileInputs{}; }

namespace {
// A button hidden through one of its parents counts as released.
bool Held(const Ref<GameObject>& go) {
    if (!go || !go->activeInHierarchy()) return false;
    const Button* b = go->GetComponent<Button>();
    return b && b->held();
}
}  // namespace

void MobileControls::ReadButtons(float dt) {
    MobileInputs& m = VehicleSettings::mobile;
    // Plain gas wins over gradual gas, which climbs from last frame's throttle: at rate 2 and dt
    // 0.1 it gains 0.2 a frame.
    if (Held(gasButton)) m.throttle = 1.f;
    else if (Held(gradualGasButton)) m.throttle = std::min(1.f, m.throttle + gradualGasRate * dt);
    else m.throttle = 0.f;
    m.brake = Held(brakeButton) ? 1.f : 0.f;
    const SteeringWheel* wheel =
        steeringWheel && steeringWheel->activeInHierarchy() ? steeringWheel->GetComponent<SteeringWheel>() : nullptr;
    // Without an active wheel the arrows steer; both held cancel to 0.
    m.steer = wheel ? wheel->steerInput() : (Held(rightButton) ? 1.f : 0.f) - (Held(leftButton) ? 1.f : 0.f);
}

void MobileControls::ApplySteering() {
    const bool wheel = VehicleSettings::mobileController == MobileController::SteeringWheel;
    if (steeringArrows && steeringArrows->activeSelf() == wheel) steeringArrows->SetActive(!wheel);
    if (steeringWheel && steeringWheel->activeSelf() != wheel) steeringWheel->SetActive(wheel);
}

}  // namespace engine
