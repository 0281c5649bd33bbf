#pragma once
// The level file: countdown, traffic, start poses and the placed objects in spawn order.
#include <vector>

#include "engine/resources/JsonMath.hpp"
#include "levels/LevelObject.hpp"

struct LevelLoaderDataJson {
    float timer = 0.f;
    bool isHaveTraffic = false;
    int TrafficCars = 0;
    engine::Vector3 startPosition;
    engine::Vector3 startRotation;
    engine::Vector3 opponentPosition;
    engine::Vector3 opponentRotation;
    std::vector<LevelObject> levelObjects;
};
QM_JSON_RECORD(LevelLoaderDataJson, timer, isHaveTraffic, TrafficCars, startPosition, startRotation, opponentPosition,
               opponentRotation, levelObjects)
