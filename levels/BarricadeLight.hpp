#pragma once
// A road-works lamp whose lens flare grows and shrinks with an animated light level.
// Fields set in scenes/LevelProps.cpp (WorksLamp).
#include "engine/core/Component.hpp"
#include "engine/render/LensFlare.hpp"

class BarricadeLight : public engine::Behaviour {
public:
    ENGINE_COMPONENT(BarricadeLight)

    float _light = 1.f;                    ///< flare level, played by the lamp's animation
    engine::Ref<engine::LensFlare> flare;  ///< the own lens flare when empty
    float defaultScale = 1.f;              ///< the flare's scale at start
    float flareMultiplier = 1.f;
    bool changeScale = true;
    bool changeColor = true;  ///< kept for the content; nothing reads it

    void Start() override;
    void Update() override;
};
