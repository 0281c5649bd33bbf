#pragma once
// The lights of one junction. Its groups take turns: the lights of one group show green, then
// yellow, then all lights stay red for a moment before the next group's green. The cycle advances
// only while the traffic runs (the starter steps it), so lights that the network switches stand
// still otherwise.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/traffic/TrafficLight.hpp"

namespace engine {

class TrafficIntersection final : public Behaviour, public Inspectable {
public:
    ENGINE_COMPONENT(TrafficIntersection)

    std::vector<Ref<TrafficLight>> lights;
    int groups = 2;
    /// Seconds into the cycle at which this junction starts, so that junctions do not all turn together.
    float offset = 0.f;
    /// Seconds with every light red between two groups.
    float allRedSeconds = 1.f;

    /// The colour group `group` shows `time` seconds into the cycle.
    TrafficLightColor ColorAt(int group, double time, float greenSeconds, float yellowSeconds) const;
    /// Goes back to the start of the cycle and shows it.
    void Restart(float greenSeconds, float yellowSeconds);
    /// Advances the cycle by `dt` seconds and switches the lamps that change.
    void Run(float dt, float greenSeconds, float yellowSeconds);
    double cycleTime() const { return time_; }

    /// "lights from N green, from E red, ..." (each light by its name: the way its cars come from)
    /// while the player's car is near; empty further away.
    std::string InspectState() const override;

private:
    void Show(float greenSeconds, float yellowSeconds);
    double time_ = 0;
};

}  // namespace engine
