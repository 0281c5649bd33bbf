#pragma once
// The per-connection player object of online play. Only what the parking spot reads so far; the
// car request and spawning come with online play.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/vehicle/CarController.hpp"

class ClientInstance : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ClientInstance)

    /// This peer's own player object (the networking library's local player), when there is one.
    inline static engine::Ref<ClientInstance> localPlayer;

    /// On the owner's peer: the controller of the owner's own car.
    engine::Ref<engine::CarController> carController;
    /// The player object's network id.
    uint32_t netId = 0;
};
