#pragma once
// A traffic light: three lamp objects, of which the one that is active is lit. The light's colour is
// what its lamps show, so a light whose lamps are switched from elsewhere (a network copy) reads
// the same way as one its junction switches.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

enum class TrafficLightColor { Green, Yellow, Red };

/// "green", "yellow" or "red".
const char* ToString(TrafficLightColor c);

class TrafficLight final : public Behaviour {
public:
    ENGINE_COMPONENT(TrafficLight)

    Ref<GameObject> greenLight, yellowLight, redLight;
    /// The group of its junction that it belongs to: a junction's groups take turns at green.
    int group = 0;

    /// Green while the green lamp is lit, yellow while the yellow one is, else red (a dark light
    /// holds cars as a red one does).
    TrafficLightColor color() const;
    /// Lights the lamp of `c` and puts the others out (lamps already right are not touched).
    void SetColor(TrafficLightColor c);
};

}  // namespace engine
