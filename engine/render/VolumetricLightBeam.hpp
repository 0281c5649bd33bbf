#pragma once
// The visible cone of light under a lamp; the behaviour's enabled flag switches it on and off.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class VolumetricLightBeam final : public Behaviour {
public:
    ENGINE_COMPONENT(VolumetricLightBeam)

    Color color = Color::white();
    float intensity = 1.f;
    float length = 8.f;  ///< metres
};

}  // namespace engine
