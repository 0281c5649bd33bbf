#pragma once
// Template catalogue of the placeable level objects. The single-player and the online catalogue
// hold the same kinds at the same indices, since one level file serves both.
#include <string_view>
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

/// Where a kind name of the level file finds its templates: the one template of a single kind, or
/// the template array of a variant kind (indexed by the object's id).
struct LevelKind {
    LevelElements::Template LevelElements::*single = nullptr;
    std::vector<LevelElements::Template> LevelElements::*variants = nullptr;
};
/// The kind named exactly `objectType` (case-sensitive); null for any other name.
const LevelKind* FindLevelKind(std::string_view objectType);
