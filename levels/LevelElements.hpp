#pragma once
// Template catalogue of the placeable level objects. The single-player and the online catalogue
// hold the same kinds at the same indices, since one level file serves both.
#include <vector>

#include "engine/core/GameObject.hpp"

class LevelElements {
public:
    using Template = engine::Ref<engine::GameObject>;

    Template parkingTarget;
    Template leftArrow;
    Template rightArrow;
    Template forwardArrow;
    Template ParkBarrier;
    Template Cone;
    std::vector<Template> propCars;
    std::vector<Template> barrierLogo;
    std::vector<Template> containers;
    std::vector<Template> tables;
    std::vector<Template> PremadeObstacles;
};
