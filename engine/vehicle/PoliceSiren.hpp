#pragma once
// A police car's siren: on or off; while on, its two lights take turns.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Light;

class PoliceSiren final : public Behaviour {
public:
    ENGINE_COMPONENT(PoliceSiren)

    Ref<Light> redLight, blueLight;
    float flashInterval = 0.25f;  ///< seconds per light

    void SetSiren(bool on);
    bool sirenOn() const { return on_; }

    void Update() override;

private:
    bool on_ = false;
    float t_ = 0.f;
};

}  // namespace engine
