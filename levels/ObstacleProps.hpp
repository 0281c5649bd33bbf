#pragma once
// Variant index of a placed template, copied into the level file by the save tool.
// Fields set in scenes/LevelProps.cpp (Obstacles).
#include "engine/core/Component.hpp"

class ObstacleProps : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ObstacleProps)
    int obstacleID = 0;
};
