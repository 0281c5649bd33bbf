#include "online/VornickNetworkManager.hpp"

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"

void VornickNetworkManager::SetFreeRide() {
    engine::Debug::Log("SET FREE RIDE LEVEL");
    PrefKeys::FreeRideMode.Set(1);
    maxConnections = 6;
}

void VornickNetworkManager::SetParkingMode() {
    PrefKeys::FreeRideMode.Set(0);
    engine::Debug::Log("SET PARKING LEVEL");
    maxConnections = 2;
    onlineScene = "VsCarsScene";
}
