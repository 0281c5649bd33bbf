#pragma once
// The ghost car of a career level: it stands at the level's start pose and replays the level's
// ghost file from the moment the player's car gets control. It is not there in a level without a
// ghost file, nor in any drive other than a single-player level.
// Fields set in scenes/MapScenes.cpp (BuildGhostCar).
#include "engine/core/Component.hpp"
#include "levels/GhostMovementPlayer.hpp"

class GhostCarStarter : public engine::Behaviour {
public:
    ENGINE_COMPONENT(GhostCarStarter)

    static constexpr int CarLayer = 8;

    engine::Ref<GhostMovementPlayer> ghost;  ///< the player on this car

    void Start() override;
    void Update() override;
};
