/*
 * Runs a game clock and derives the sun's angle, fog, ambient light and sun intensity from it.
 * Update eases the pivot towards _sunRot each frame, but advances the clock and recomputes the
 * lighting only when a minute falls due. The static operations act on the last started instance
 * and do nothing, or return 0, without one.
 */
#include "levels/DayNightCycle.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderSettings.hpp"

using engine::Color;
using engine::RenderSettings;

namespace {

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

DayNightCycle* DayNightCycle::instance() { return _instance.get(); }

int DayNightCycle::getHour() { return _instance ? _instance->hour : 0; }
int DayNightCycle::getMinute() { return _instance ? _instance->minute : 0; }

float DayNightCycle::getTimePercentage() const {
    // 16:26 gives (0.433 + 16) / 24, about 0.685; 23 with minute 60 gives exactly 1.
    return (static_cast<float>(minute) / 60.f + static_cast<float>(hour)) / 24.f;
}

void DayNightCycle::fixTime() {
    // Minute 60 stays, while 61 becomes minute 1 of the next hour. Hours are wrapped last because
    // this carry can push them past 23.
    while (minute > 60) {
        minute -= 60;
        ++hour;
    }
    while (hour > 23) hour -= 24;
}

void DayNightCycle::addTime(int minutes) {
    if (minutes < 0) {
        engine::Debug::LogWarning(
            "Cannot add a negative amout of minutes. If you want to set an earlier time use setTime()");
        return;
    }
    DayNightCycle* c = instance();
    if (!c) return;
    // Adding 150 to 16:26 adds 2 hours and 30 minutes, giving 18:56.
    c->hour += minutes / 60;
    c->minute += minutes % 60;
    c->fixTime();
}

void DayNightCycle::setTime(int hours, int minutes) {
    if (minutes < 0 || minutes > 60 || hours < 0 || hours > 24) {
        engine::Debug::LogWarning(
            "Wrong time input. hours must be between 0 and 24, minutes must be be between 0 and 60.");
        return;
    }
    DayNightCycle* c = instance();
    if (!c) return;
    // Hour 24 passes the check above and is wrapped to 0 by fixTime. The sun and lighting follow
    // when Update next reaches a due minute.
    c->hour = hours;
    c->minute = minutes;
    c->fixTime();
}

void DayNightCycle::Start() { _instance = this; }

void DayNightCycle::Update() {
    engine::Transform* pivot = transform();
    // The blend share is capped at 1, so a frame longer than 0.1 s lands on the target instead of
    // overshooting it.
    pivot->localRotation = engine::Quaternion::Lerp(pivot->localRotation, engine::Quaternion::Euler(_sunRot),
                                                    std::min(engine::Time::deltaTime * 10.f, 1.f));
    // The clock counts from the program's start, so a scene entered late catches up a minute a frame.
    if (engine::Time::time <= nextMinute) return;
    ++minute;
    fixTime();
    nextMinute += secondsToGameMinute;
    _usingSkyboxColors = RenderSettings::ambientMode == engine::AmbientMode::Skybox;

    // Midnight gives 180 degrees and noon 0, falling 15 per hour. At 16:27 it is 180 - 240 - 6.75
    // = -66.75.
    timeToRot = 180.f - 15.f * static_cast<float>(hour) - 0.25f * static_cast<float>(minute);
    const engine::Vector3 euler = pivot->localEulerAngles();
    _sunRot = {euler.x, euler.y, timeToRot};
    ApplyLighting();
}

void DayNightCycle::ApplyLighting() {
    const float t = getTimePercentage();
    if (controlFog) {
        // Brightness peaks at noon and is then held between the two bounds. At -66.75 degrees it
        // is 0.63, cut to 0.48 by the default day bound; at midnight 0 is raised to 0.09.
        float level = 1.f - std::fabs(timeToRot / 180.f);
        if (level > dayFogLight / 100.f) level = dayFogLight / 100.f;
        else if (level < nightFogLight / 100.f) level = nightFogLight / 100.f;
        RenderSettings::fogColor = Scaled({fogColor.r, fogColor.g, fogColor.b, 1.f}, level);
        RenderSettings::fogDensity = nightFogDist + sunExposure.Evaluate(t) * (dayFogDist - nightFogDist);
    }
    const float shadows = shadowsExposure.Evaluate(t);
    if (_usingSkyboxColors) RenderSettings::ambientIntensity = shadows * maxShadowsExposure;
    else RenderSettings::SetSkyboxExposure(skyExposure.Evaluate(t) * maxSkyExposure);
    RenderSettings::ambientSkyColor =
        Scaled(Color::Lerp(dayAmbientLight, nightAmbientLight, 1.f - shadows), maxShadowsExposure);
    // The child count is checked before child 0 is fetched, and the intensity never drops below
    // 0.01.
    if (transform()->childCount() > 0)
        if (auto* sun = transform()->GetChild(0)->gameObject()->GetComponent<engine::Light>())
            sun->intensity = std::max(sunExposure.Evaluate(t) * maxSunExposure, 0.01f);
}

std::string DayNightCycle::InspectState() const {
    char text[32];
    std::snprintf(text, sizeof text, "clock %d:%02d", hour, minute);
    return text;
}
