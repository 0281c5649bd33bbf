#pragma once
// A lens flare drawn around a light: its scale and brightness (data only: nothing is drawn).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class LensFlare final : public Behaviour {
public:
    ENGINE_COMPONENT(LensFlare)

    /// Size of the whole flare, every element alike.
    float scale = 1.f;
    float intensity = 1.f;
    Color color = Color::white();
};

}  // namespace engine
