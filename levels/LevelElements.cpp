/*
 * Maps the kind names used in level files to members of the template catalogue.
 */
#include "levels/LevelElements.hpp"

#include <utility>

const LevelKind* FindLevelKind(std::string_view objectType) {
    // Each entry sets exactly one of the two member pointers, and callers branch on which it is.
    // "Tables" gives `variants`, so id 2 means tables[2]; "Cone" gives `single` and needs no id.
    // The table is static, so the returned pointer stays valid.
    static const std::pair<std::string_view, LevelKind> kinds[] = {
        {"ParkingTarget", {&LevelElements::parkingTarget, nullptr}},
        {"Cone", {&LevelElements::Cone, nullptr}},
        {"LeftArrow", {&LevelElements::leftArrow, nullptr}},
        {"RightArrow", {&LevelElements::rightArrow, nullptr}},
        {"ForwardArrow", {&LevelElements::forwardArrow, nullptr}},
        {"ParkBarrier", {&LevelElements::ParkBarrier, nullptr}},
        {"PropCar", {nullptr, &LevelElements::propCars}},
        {"BarrierLogo", {nullptr, &LevelElements::barrierLogo}},
        {"Container", {nullptr, &LevelElements::containers}},
        {"Tables", {nullptr, &LevelElements::tables}},
        {"ObstaclesProps", {nullptr, &LevelElements::PremadeObstacles}},
    };
    for (const auto& [name, kind] : kinds)
        if (name == objectType) return &kind;
    return nullptr;
}
