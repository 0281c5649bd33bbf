#pragma once
// Switches its object's animator on when the object starts (content keeps it off until then).
// Fields set in scenes/LevelProps.cpp (WorksLamp).
#include "engine/core/Component.hpp"

class EnableAnimator : public engine::Behaviour {
public:
    ENGINE_COMPONENT(EnableAnimator)

    void Start() override;
};
