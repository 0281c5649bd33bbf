#pragma once
// A light: colour, intensity and an on switch (the behaviour's enabled flag).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
public:
    ENGINE_COMPONENT(Light)

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;
    float shadowStrength = 1.f;
    /// Per-layer distance beyond which objects of that layer cast no shadow from this light
    /// (index = layer, 0 = the default distance); empty: the default distance for every layer.
    std::vector<float> layerShadowCullDistances;
};

}  // namespace engine
