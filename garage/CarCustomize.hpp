#pragma once
// Stores and re-applies a car's customisation. Only what the car models need so far.
#include "engine/core/Component.hpp"

class CarCustomize : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CarCustomize)

    /// The car index: this car's position in the offline and the online car catalogue.
    int CarID = 0;
    /// Set on the test-drive car; its start step then keeps control.
    bool IsTestDrive = false;
};
