#pragma once
// A fan that spins about its local Z axis on the physics clock.
// Fields set in scenes/MapProps.cpp (BuildCarParkEntrance).
#include "engine/core/Component.hpp"

class CoolerRotation : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CoolerRotation)

    float speed = 10.f;  ///< degrees per second

    void FixedUpdate() override;
};
