#pragma once
// The wheel catalogue of the vehicle kit, with the price of each wheel; entry i is wheel id i.
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"

struct ChangableWheels {
    engine::Ref<engine::GameObject> wheel;  ///< wheel model; may be empty (the car keeps its wheels)
    int price = 0;
};

class WheelCatalogue {
public:
    std::vector<ChangableWheels> wheels;

    /// Name under which the kit's resource folder holds the catalogue.
    static constexpr const char* kResourceName = "Vehicle/WheelCatalogue";
    static inline std::shared_ptr<WheelCatalogue> instance;
    /// Loads the catalogue on first use; stays loaded for the run.
    static WheelCatalogue* Instance();
};
