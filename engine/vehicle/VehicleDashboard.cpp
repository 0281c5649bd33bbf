/*
 * Copies the active player car's state into plain fields at each LateUpdate. Without a car only
 * hasVehicle changes and the other fields keep their last values, so readers need to check
 * hasVehicle before relying on them.
 */
#include "engine/vehicle/VehicleDashboard.hpp"

#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"

namespace engine {

CarController* VehicleDashboard::vehicle() const {
    VehicleSceneManager* m = VehicleSceneManager::Instance();
    return m ? m->activePlayerVehicle.get() : nullptr;
}

void VehicleDashboard::LateUpdate() {
    CarController* car = vehicle();
    hasVehicle = car != nullptr;
    if (!car) return;
    KMH = car->speed;
    direction = car->direction;
    Gear = static_cast<float>(car->currentGear);
    changingGear = car->changingGear;
    NGear = car->NGear;
    lowBeamHeadLightsOn = car->lowBeamHeadLightsOn;
    highBeamHeadLightsOn = car->highBeamHeadLightsOn;
}

}  // namespace engine
