/*
 * Translates between a light's colour and the active state of its three lamp objects, storing no
 * colour, so whatever last switched the lamps decides what color() reports.
 */
#include "engine/traffic/TrafficLight.hpp"

namespace engine {

const char* ToString(TrafficLightColor c) {
    switch (c) {
        case TrafficLightColor::Green:
            return "green";
        case TrafficLightColor::Yellow:
            return "yellow";
        case TrafficLightColor::Red:
            break;
    }
    return "red";
}

namespace {
bool Lit(const Ref<GameObject>& lamp) { return lamp && lamp->activeSelf(); }
void Switch(const Ref<GameObject>& lamp, bool on) {
    if (lamp && lamp->activeSelf() != on) lamp->SetActive(on);
}
}  // namespace

TrafficLightColor TrafficLight::color() const {
    // If two lamps are lit at once, green wins over yellow and yellow over red. A lamp that is not
    // set counts as unlit.
    if (Lit(greenLight)) return TrafficLightColor::Green;
    if (Lit(yellowLight)) return TrafficLightColor::Yellow;
    return TrafficLightColor::Red;
}

void TrafficLight::SetColor(TrafficLightColor c) {
    Switch(greenLight, c == TrafficLightColor::Green);
    Switch(yellowLight, c == TrafficLightColor::Yellow);
    Switch(redLight, c == TrafficLightColor::Red);
}

}  // namespace engine
