#pragma once
// The match result of an online duel. Only the win claim so far; the arbitration on the server and
// the announcement to every peer come with online play.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

class Test;

class GameManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(GameManager)

    /// The match manager of the current scene, set when it is created.
    inline static engine::Ref<GameManager> Singleton;

    /// The local player's networked car.
    engine::Ref<Test> localPlayer;
    /// Win claims sent towards the server, oldest first; the server turns the first into the result.
    std::vector<uint32_t> sentClaims;

    void Awake() override;
    /// Claims the win for the player object with this network id.
    void Win(uint32_t netId);
};
