#pragma once
// A map button of the online map chooser: picks a random level of its map through the catalogue.
// Fields set in scenes/GarageScene.cpp (BuildOnline).
#include "engine/core/Component.hpp"

class MapChooseScript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(MapChooseScript)

    void OnlineMapChoose(int id);
};
