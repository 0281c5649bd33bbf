/*
 * Looks the asset up until it is found, then reuses it.
 */
#include "garage/AllowedCar.hpp"

#include "engine/resources/Resources.hpp"

AllowedCar* AllowedCar::Instance() {
    if (!instance) instance = engine::Assets::Get<AllowedCar>("AllowedCarsOFFList");
    return instance.get();
}
