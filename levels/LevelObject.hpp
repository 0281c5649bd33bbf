#pragma once
// One placed object of a level file: its kind, the variant index and its pose.
#include <string>
#include <utility>

#include "engine/resources/JsonMath.hpp"

struct LevelObject {
    std::string objectType;  ///< kind name, e.g. "Cone"; case-sensitive
    int id = 0;              ///< template index for variant kinds; -1 for single kinds when saved
    engine::Vector3 position;
    engine::Vector3 rotation;  ///< Euler degrees
    engine::Vector3 scale;     ///< local scale; zero means (1, 1, 1)

    LevelObject() = default;
    LevelObject(std::string objectType_, int id_, engine::Vector3 position_, engine::Vector3 rotation_,
                engine::Vector3 scale_)
        : objectType(std::move(objectType_)), id(id_), position(position_), rotation(rotation_), scale(scale_) {}
};
QM_JSON_RECORD(LevelObject, objectType, id, position, rotation, scale)
