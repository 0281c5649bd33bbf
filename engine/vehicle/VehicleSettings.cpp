#include "engine/vehicle/VehicleSettings.hpp"

#include <array>

namespace engine {

namespace {
const std::array<BehaviorPreset, 3> kPresets{{
    {"Standard", 2.2f, 2.2f, 0.9f, 0.6f},
    {"Grip", 3.5f, 3.5f, 1.4f, 0.8f},
    {"Drift", 2.2f, 0.9f, 0.5f, 0.1f},
}};
}

const BehaviorPreset& VehicleSettings::Preset(int index) {
    if (index < 0 || index >= static_cast<int>(kPresets.size())) index = 0;
    return kPresets[static_cast<size_t>(index)];
}

int VehicleSettings::presetCount() { return static_cast<int>(kPresets.size()); }

}  // namespace engine
