#pragma once
// The garage's day and night switch: by night the ceiling lamp goes off and the day light dims
// slowly to its night intensity; by day it comes back up to where the scene started it. The shown
// car model's headlights are on either way.
// Fields set in scenes/GarageTurntable.cpp (BuildGarageLights).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/Light.hpp"

class GarageNightDay : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(GarageNightDay)

    engine::Ref<engine::Light> CurrentLight;              ///< on by day, off by night
    std::vector<engine::Ref<engine::Light>> DayLights;    ///< only the first is dimmed and raised
    float MaxIntesity = 1.f;                              ///< the first day light's intensity when the scene starts
    float MinIntensity = 0.3f;                            ///< its night intensity
    std::vector<engine::Ref<engine::Light>> NightLights;  ///< kept for the scene; nothing reads them

    void Start() override;
    void SetDay();
    void SetNight();
    /// Steps the first day light by 0.01 a second towards day or night until it gets there.
    engine::Routine Lights(bool SwitchToDay);
    /// "lights day 1.00" or "lights night 0.73".
    std::string InspectState() const override;

private:
    void Switch(bool day);
    engine::Light* DayLight() const;
    engine::Coroutine running_;
    bool day_ = true;
};
