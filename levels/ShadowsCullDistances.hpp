#pragma once
// Shorter shadow distances for the layers of small things, on the light of its object, while enabled.
// Fields set in scenes/MapScenes.cpp (BuildSky).
#include "engine/core/Component.hpp"

class ShadowsCullDistances : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ShadowsCullDistances)

    void OnEnable() override;
    void OnDisable() override;
};
