#pragma once
// Variant index of a placed template, copied into the level file by the save tool.
// Fields set in scenes/LevelProps.cpp (Logo).
#include "engine/core/Component.hpp"

class BarrierLogo : public engine::Behaviour {
public:
    ENGINE_COMPONENT(BarrierLogo)
    int barrierID = 0;
};
