#pragma once
// The online car catalogue: entry i holds the online model of car index i, the counterpart of
// entry i of the offline catalogue.
#include <memory>
#include <vector>

#include "garage/AllowedCar.hpp"

class AllowedCarOnline {
public:
    std::vector<AllowedCar::AllowedOnlineCarList> cars;

    /// Name under which the catalogue is registered.
    static constexpr const char* kResourceName = "AllowedCarsOnlineList";
    /// The loaded catalogue; empty until Instance() finds the asset.
    static inline std::shared_ptr<AllowedCarOnline> instance;
    /// Loads the catalogue on first use; stays loaded for the run.
    static AllowedCarOnline* Instance();
};
