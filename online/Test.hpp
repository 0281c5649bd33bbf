#pragma once
// The networked component on each online player's car. Only what the parking spot and the car's
// start step read so far; the replicated state and the remote calls come with online play.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/vehicle/CarController.hpp"

class Test : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Test)

    /// The car's own controller.
    engine::Ref<engine::CarController> carController;
    /// Player name, as the owner stored it.
    std::string playerName;
    /// This peer owns the car (the networking library's authority flag).
    bool hasAuthority = false;
};
