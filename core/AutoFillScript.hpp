#pragma once
// Fills the image on its own object up to full once, when it starts.
#include "engine/core/Component.hpp"

class AutoFillScript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(AutoFillScript)
    void Start() override;
};
