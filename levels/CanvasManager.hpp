#pragma once
// The level HUD of a driving scene. Only what the player profile needs so far.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class CanvasManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CanvasManager)

    /// The HUD of the current scene; a later one replaces an earlier one.
    inline static engine::Ref<CanvasManager> instance;

    /// The rank-up panel of the finish panel.
    engine::Ref<engine::GameObject> LevelUpGo;

    void Awake() override;
    /// Shows the rank-up panel during the level finish.
    void OnLevelUp();
};
