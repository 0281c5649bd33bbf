#pragma once
// The props that belong to a map rather than to a level: the Harbour quay's stone bollards with
// their lamps, and Downtown's multi-storey car park entrance with its door, lift, columns and fan.
// Each stands clear of every level's play area (x 0..30, z 0..50 in every map).
#include "engine/core/Transform.hpp"

namespace scenes {

/// Stone bollards with a lamp each along the Harbour quay.
void BuildQuayBollards(engine::Transform* parent);
/// The car park entrance on Downtown's north side.
void BuildCarParkEntrance(engine::Transform* parent);

}  // namespace scenes
