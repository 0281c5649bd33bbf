#pragma once
// The career levels as laid out by the level designers: one layout per level file. The save tool
// writes each of them to "Level N.json" from a level-design scene (scenes/LevelDesign.hpp).
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

struct PlacedObject {
    std::string kind;  ///< the template's tag, e.g. "Cone"
    int variant = -1;  ///< index in the kind's template array; -1 for single kinds
    engine::Vector3 position;
    engine::Vector3 rotation;  ///< Euler degrees
    engine::Vector3 scale = engine::Vector3::one();
};

struct LevelLayout {
    int levelID = 0;
    std::string map;  ///< scene the level is played in
    float timer = 0.f;
    bool traffic = false;
    int trafficCars = 0;
    engine::Vector3 startPosition, startRotation;
    engine::Vector3 opponentPosition, opponentRotation;
    std::vector<PlacedObject> objects;
};

/// Levels 0 to 11, from easy to hard.
const std::vector<LevelLayout>& LevelLayouts();
