#pragma once
// The car models of the offline and online car catalogues, and the wheel and spoiler catalogues they use.
#include <memory>

#include "garage/AllowedCar.hpp"
#include "garage/PelkChangableSpoiler.hpp"
#include "garage/WheelCatalogue.hpp"
#include "online/AllowedCarOnline.hpp"

class PlateHandler;

namespace scenes {

/// An EU and a USA plate on `car`, each at the front and the back (`halfLength` from the middle,
/// `height` above the ground), the EU one in use, with the PlateHandler that shows their text.
PlateHandler* AddLicencePlates(engine::GameObject* car, float height, float halfLength);

/// Wheel models with prices. Needs an engine (the models are templates).
std::shared_ptr<WheelCatalogue> BuildWheelCatalogue();
/// Spoiler prices; every car model carries one spoiler per entry under "SpoilerSpawnPoint".
std::shared_ptr<PelkChangableSpoiler> BuildSpoilerCatalogue();
/// The offline car models, car index i at entry i, on the first wheel of `wheels`. Needs an engine.
std::shared_ptr<AllowedCar> BuildOfflineCars(const WheelCatalogue& wheels);
/// The online models of the same cars at the same indices, with records of their own. Needs an engine.
std::shared_ptr<AllowedCarOnline> BuildOnlineCars(const WheelCatalogue& wheels);

}  // namespace scenes
