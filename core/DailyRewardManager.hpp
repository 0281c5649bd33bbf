#pragma once
// The garage's daily-reward holder. The daily-rewards package does the work; this script only
// marks where it sits in the scene, so its callbacks do nothing.
#include "engine/core/Component.hpp"

class DailyRewardManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(DailyRewardManager)
    void Start() override {}
    void Update() override {}
};
