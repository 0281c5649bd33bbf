/*
 * Alternates two lights from a running clock that SetSiren restarts, so switching on begins with
 * red.
 */
#include "engine/vehicle/PoliceSiren.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/Light.hpp"

namespace engine {

void PoliceSiren::SetSiren(bool on) {
    sirenOn = on;
    t_ = 0.f;
    if (Light* r = redLight.get()) r->SetEnabled(on);
    if (Light* b = blueLight.get()) b->SetEnabled(false);
}

void PoliceSiren::Start() { SetSiren(sirenOn); }

void PoliceSiren::Update() {
    if (!sirenOn) return;
    t_ += Time::deltaTime;
    // With interval 0.25, t_ = 0.3 falls in slot 1, which is odd: blue. The floor prevents
    // division by zero.
    bool red = static_cast<int>(t_ / std::max(flashInterval, 0.01f)) % 2 == 0;
    if (Light* r = redLight.get()) r->SetEnabled(red);
    if (Light* b = blueLight.get()) b->SetEnabled(!red);
}

}  // namespace engine
