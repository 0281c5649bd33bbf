/*
 * Turns a running clock into light colours: the groups take turns, each with green, yellow and a
 * stretch of red for all. Run and Restart set the clock, then Show recolours every light from it.
 */
#include "engine/traffic/TrafficIntersection.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"

namespace engine {

namespace {
// A person at the terminal cares for the junctions around their car.
constexpr float kShownWithin = 100.f;
}  // namespace

// With 10 s green, 3 s yellow, 2 s all red and two groups, a phase lasts 15 s and the cycle 30 s.
// At 27 s group 1 is 12 s into its phase and shows yellow, while group 0 is red.
TrafficLightColor TrafficIntersection::ColorAt(int group, double time, float greenSeconds, float yellowSeconds) const {
    const double phase = static_cast<double>(greenSeconds) + yellowSeconds + allRedSeconds;
    const int n = groups > 0 ? groups : 1;
    // A phase of no length would mean dividing by zero below.
    if (phase <= 0) return TrafficLightColor::Red;
    const double t = std::fmod(time, phase * n);
    const int active = static_cast<int>(t / phase);
    if (group != active) return TrafficLightColor::Red;
    const double within = t - active * phase;
    if (within < greenSeconds) return TrafficLightColor::Green;
    if (within < static_cast<double>(greenSeconds) + yellowSeconds) return TrafficLightColor::Yellow;
    return TrafficLightColor::Red;
}

void TrafficIntersection::Restart(float greenSeconds, float yellowSeconds) {
    // Starting at offset shifts this junction's cycle against others.
    time_ = offset;
    Show(greenSeconds, yellowSeconds);
}

void TrafficIntersection::Run(float dt, float greenSeconds, float yellowSeconds) {
    time_ += dt;
    Show(greenSeconds, yellowSeconds);
}

void TrafficIntersection::Show(float greenSeconds, float yellowSeconds) {
    for (const Ref<TrafficLight>& l : lights)
        if (TrafficLight* light = l.get()) light->SetColor(ColorAt(light->group, time_, greenSeconds, yellowSeconds));
}

std::string TrafficIntersection::InspectState() const {
    auto* kit = VehicleSceneManager::Instance();
    const CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
    if (!car || Vector3::Distance(car->transform()->position(), transform()->position()) > kShownWithin) return {};
    std::string s = "lights";
    for (const Ref<TrafficLight>& l : lights) {
        if (!l) continue;
        // "lights" has six letters, so a longer string already names a light.
        s += (s.size() > 6 ? ", from " : " from ") + l->gameObject()->name + " " + ToString(l->color());
    }
    return s;
}

}  // namespace engine
