#pragma once
// A police car's siren: on or off; while on, its two lights take turns. A car model may come with
// it switched on (`sirenOn`), as a chasing car does.
#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Light;

class PoliceSiren final : public Behaviour, public Inspectable {
public:
    ENGINE_COMPONENT(PoliceSiren)

    Ref<Light> redLight, blueLight;
    float flashInterval = 0.25f;  ///< seconds per light
    bool sirenOn = false;

    void SetSiren(bool on);

    void Start() override;
    void Update() override;
    std::string InspectState() const override { return sirenOn ? "siren on" : "siren off"; }

private:
    float t_ = 0.f;
};

}  // namespace engine
