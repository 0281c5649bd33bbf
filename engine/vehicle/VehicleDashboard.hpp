#pragma once
// The kit's driving dashboard (the player canvas): each frame it takes the read-outs of the active
// player vehicle. Game HUD components sit on its object and read these.
#include "engine/core/Component.hpp"

namespace engine {

class CarController;

class VehicleDashboard : public Behaviour {
public:
    ENGINE_COMPONENT(VehicleDashboard)

    // Dashboard inputs of the active player vehicle, refreshed each LateUpdate.
    float KMH = 0.f;
    int direction = 1;
    float Gear = 0.f;  ///< 0-based gear
    bool changingGear = false;
    bool NGear = false;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool hasVehicle = false;

    /// The active player vehicle of the scene manager (null when none).
    CarController* vehicle() const;

    void LateUpdate() override;
};

}  // namespace engine
