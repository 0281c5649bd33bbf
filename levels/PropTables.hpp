#pragma once
// Variant index of a placed template, copied into the level file by the save tool.
// Fields set in scenes/LevelProps.cpp (Table).
#include "engine/core/Component.hpp"

class PropTables : public engine::Behaviour {
public:
    ENGINE_COMPONENT(PropTables)
    int tableID = 0;
};
