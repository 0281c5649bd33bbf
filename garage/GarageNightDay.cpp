/*
 * Fades the first day light up or down in a coroutine, while the lamp switches at once. SetDay and
 * SetNight both go through Switch; a switch made halfway carries on from the intensity reached,
 * not from an end value.
 */
#include "garage/GarageNightDay.hpp"

#include <algorithm>

#include "core/MusicController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/vehicle/CarController.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

Light* GarageNightDay::DayLight() const { return DayLights.empty() ? nullptr : DayLights[0].get(); }

void GarageNightDay::Start() {
    // Taken before SetDay, whose fade stops at this value.
    if (const Light* light = DayLight()) MaxIntesity = light->intensity;
    SetDay();
}

void GarageNightDay::SetDay() { Switch(true); }

void GarageNightDay::SetNight() { Switch(false); }

void GarageNightDay::Switch(bool day) {
    day_ = day;
    // One routine steps the light at a time: a switch back takes the light over from the last one.
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(Lights(day));
    if (Light* lamp = CurrentLight.get()) lamp->SetEnabled(day);
    if (MusicController* music = MusicController::Instance.get()) music->ClickSound();
    const GarageUI* garage = GarageUI::instance.get();
    const GameObject* model = garage ? garage->ShownModel() : nullptr;
    if (auto* car = model ? model->GetComponent<CarController>() : nullptr) {
        car->lowBeamHeadLightsOn = true;
        car->highBeamHeadLightsOn = true;
    }
}

Routine GarageNightDay::Lights(bool SwitchToDay) {
    while (Light* light = DayLight()) {
        if (SwitchToDay ? light->intensity >= MaxIntesity : light->intensity <= MinIntensity) break;
        // The clamp lands the last step exactly on the limit; from 1.0 down to 0.3 takes about 70
        // steps, so some 70 seconds.
        light->intensity = SwitchToDay ? std::min(light->intensity + 0.01f, MaxIntesity)
                                       : std::max(light->intensity - 0.01f, MinIntensity);
        co_await WaitForSeconds{1.f};
    }
    // Even with no step to make, the clearing below waits a frame, so that Switch has stored the
    // handle in running_ first.
    co_await NextFrame{};
    running_ = {};
}

std::string GarageNightDay::InspectState() const {
    const Light* light = DayLight();
    if (!light) return "";
    return std::string("lights ") + (day_ ? "day " : "night ") + FormatFixed(light->intensity, 2);
}
