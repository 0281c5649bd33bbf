#pragma once
// The on-screen waypoint indicator of an object: a marker with a description that points at the
// object while it is on screen and from the screen's edge while it is off. Nothing is drawn.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class WaypointIndicator : public Behaviour {
public:
    ENGINE_COMPONENT(WaypointIndicator)
    std::string description;
    Color boundaryBoxColor = Color::white();
    Color onScreenSpriteColor = Color::white();
    Color offScreenSpriteColor = Color::white();
};

}  // namespace engine
