#pragma once
// Variant index of a placed template, copied into the level file by the save tool.
// Fields set in scenes/LevelProps.cpp (ShippingContainer).
#include "engine/core/Component.hpp"

class ContainerProps : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ContainerProps)
    int containerID = 0;
};
