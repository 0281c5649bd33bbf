/*
 * Holds the fixed preset table and hands out entries by index; an index outside it, such as -1 or
 * 3, gives the first entry.
 */
#include "engine/vehicle/VehicleSettings.hpp"

#include <array>

namespace engine {

namespace {
const std::array<BehaviorPreset, 3> kPresets{{
    {"Standard", 2.2f, 2.2f, 0.9f},
    {"Grip", 3.2f, 3.2f, 1.3f},
    {"Drift", 2.2f, 0.85f, 0.5f},
}};
}

const BehaviorPreset& VehicleSettings::Preset(int index) {
    if (index < 0 || index >= static_cast<int>(kPresets.size())) index = 0;
    return kPresets[static_cast<size_t>(index)];
}

int VehicleSettings::presetCount() { return static_cast<int>(kPresets.size()); }

}  // namespace engine
