#pragma once
// The sun pivot of a map scene: a game clock that advances one game minute every
// secondsToGameMinute seconds, a sun that turns with the time of day, and fog, ambient light, sky
// exposure and sun intensity that follow curves over the day. The sun light is the light on the
// pivot's first child. Other code reads and sets the clock through the static operations.
// Fields set in scenes/MapScenes.cpp (BuildSky).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/AnimationCurve.hpp"

class DayNightCycle : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(DayNightCycle)

    int hour = 16;    ///< 0 to 23
    int minute = 26;  ///< 1 to 60 while running: 60 stands for the full hour (see fixTime)
    float secondsToGameMinute = 5.f;
    float maxSunExposure = 1.f;
    float maxSkyExposure = 1.f;
    float maxShadowsExposure = 1.f;
    engine::AnimationCurve skyExposure;      ///< over the day fraction 0..1
    engine::AnimationCurve shadowsExposure;  ///< ambient level over the day
    engine::AnimationCurve sunExposure;      ///< sun intensity and fog density blend over the day
    engine::Color dayAmbientLight = engine::Color::white();
    engine::Color nightAmbientLight = engine::Color::black();
    bool controlFog = true;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float dayFogDist = 0.0015f;   ///< fog density by day
    float nightFogDist = 0.015f;  ///< fog density by night
    float dayFogLight = 48.f;     ///< upper bound of the fog brightness, percent
    float nightFogLight = 9.f;    ///< lower bound of the fog brightness, percent
    /// Game-clock time (scaled seconds since the program started) after which the next minute is due.
    float nextMinute = 0.f;
    float timeToRot = 0.f;    ///< sun angle of the current time, degrees
    engine::Vector3 _sunRot;  ///< the pivot's target rotation, Euler degrees
    bool _usingSkyboxColors = false;

    /// The live cycle (the last one started), or null.
    static DayNightCycle* instance();
    static DayNightCycle* getInstance() { return instance(); }
    static DayNightCycle* getDNCycle() { return instance(); }
    /// The live cycle's hour and minute (0 without one).
    static int getHour();
    static int getMinute();
    /// The day fraction: (minute / 60 + hour) / 24.
    float getTimePercentage() const;
    /// Advances the live clock; a negative count is refused with a warning.
    static void addTime(int minutes);
    /// Sets the live clock; hours outside 0..24 or minutes outside 0..60 are refused with a warning.
    static void setTime(int hours, int minutes);

    void Start() override;
    void Update() override;
    /// "clock 16:27"
    std::string InspectState() const override;

private:
    /// Carries minutes above 60 into the hour and wraps hours above 23; minute 60 stays.
    void fixTime();
    void ApplyLighting();
    inline static engine::Ref<DayNightCycle> _instance;
};
