#pragma once
// JSON mapping of the engine's math types, for records that hold positions and rotations:
// a vector is {"x":..,"y":..,"z":..}.
#include "engine/core/Math.hpp"
#include "engine/resources/JsonRecord.hpp"

namespace engine {
QM_JSON_RECORD(Vector3, x, y, z)
}  // namespace engine
