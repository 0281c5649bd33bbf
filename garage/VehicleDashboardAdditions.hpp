#pragma once
// The kit's driving dashboard with what the game adds to it: the parking-sensor display of the
// player's car (a front and a back indicator coloured by distance, and a warning beep that comes
// faster as the nearer obstacle closes in, silent in neutral), the speed as three digits and the
// gear in the sensor colours.
// Fields set in scenes/DashboardContent.cpp (BuildDashboard).
#include <array>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"

class CanvasManager;

class VehicleDashboardAdditions : public engine::VehicleDashboard, public engine::Inspectable {
public:
    ENGINE_COMPONENT(VehicleDashboardAdditions)

    static constexpr float kFullRange = 1.4f;  ///< metres at and beyond which the beep is slowest

    engine::Ref<engine::GameObject> collisionObject;  ///< the sensor panel
    engine::Ref<engine::Image> collisionDetectorFront, collisionDetectorBack;
    std::array<engine::Color, 3> SensorColors{};  ///< far, middle, near
    engine::Ref<engine::AudioSource> beepSource;
    float minFrequency = 0.1f;     ///< seconds between beeps at distance 0
    float maxFrequency = 0.6f;     ///< seconds between beeps at kFullRange or more
    float currentFrequency = 0.f;  ///< 0 while the display is off
    float timeFrequency = 0.f;     ///< seconds since the last beep

    engine::Ref<engine::Text> SpeedUnits, SpeedTens, SpeedHundreds;
    engine::Ref<engine::Text> SpeedText;  ///< held; not written
    engine::Ref<engine::Text> GearText;
    engine::Ref<CanvasManager> canvasManager;  ///< held; not used

    /// The beep, before the frame's display.
    void Update() override;
    /// The kit's read-outs, then the sensor display, the speed digits and the gear.
    void LateUpdate() override;
    /// "sensors front 0.92 m, back off, beep every 0.43 s" while the display is on.
    std::string InspectState() const override;

    /// The sensor colour for a distance: far above 1.1 m, middle above 0.8 m, near below.
    engine::Color ColorFor(float distance) const;

    // The frame's parts, in the order the frame runs them.
    /// Counts towards the next beep and plays it when due; nothing in neutral.
    void BeepStep(bool neutral, float dt);
    /// The indicators and the beep interval for the front and back distances (0 or less: none).
    void SensorDisplay(float front, float back);
    /// The three digits for `kmh`.
    void ShowSpeed(float kmh);
    /// The gear label from the dashboard inputs (changingGear, NGear, direction, Gear).
    void ShowGear();

private:
    float front_ = 0.f, back_ = 0.f;
    bool neutral_ = false;
};
