#pragma once
// The car models of the offline car catalogue, and the wheel and spoiler catalogues they use.
#include <memory>

#include "garage/AllowedCar.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/WheelCatalogue.hpp"

namespace scenes {

/// Wheel models with prices. Needs an engine (the models are templates).
std::shared_ptr<WheelCatalogue> BuildWheelCatalogue();
/// Spoiler prices; every car model carries one spoiler per entry under "SpoilerSpawnPoint".
std::shared_ptr<PelkChangableSpoiler> BuildSpoilerCatalogue();
/// The offline car models, car index i at entry i, on the first wheel of `wheels`. Needs an engine.
std::shared_ptr<AllowedCar> BuildOfflineCars(const WheelCatalogue& wheels);

}  // namespace scenes
