#pragma once
// Variant index of a placed template, copied into the level file by the save tool.
// Fields set in scenes/LevelProps.cpp (ParkedCar).
#include "engine/core/Component.hpp"

class PropCar : public engine::Behaviour {
public:
    ENGINE_COMPONENT(PropCar)
    int carID = 0;
};
