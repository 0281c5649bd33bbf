#pragma once
// The offline car catalogue: entry i holds the car model of car index i.
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"

class AllowedCar {
public:
    struct AllowedOnlineCarList {
        engine::Ref<engine::GameObject> car;  ///< the car model (a template)
    };
    std::vector<AllowedOnlineCarList> cars;

    /// The loaded catalogue; empty until Instance() finds the asset "AllowedCarsOFFList".
    static inline std::shared_ptr<AllowedCar> instance;
    /// Loads the catalogue on first use; stays loaded for the run.
    static AllowedCar* Instance();
};
