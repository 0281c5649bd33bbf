#pragma once
// The vehicle kit's scene manager: which car the player drives, which camera follows it and which
// canvas (dashboard) shows it.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class CarController;
class VehicleCamera;
class VehicleDashboard;

class VehicleSceneManager final : public Behaviour {
public:
    ENGINE_COMPONENT(VehicleSceneManager)

    Ref<CarController> activePlayerVehicle;
    Ref<VehicleCamera> activePlayerCamera;
    /// The player canvas: the driving dashboard (game HUD components sit on its object).
    Ref<VehicleDashboard> activePlayerCanvas;
    /// Register cars (and find the camera and canvas) at start when none is set.
    bool registerFirstVehicleAsPlayer = false;

    /// The scene manager of the loaded scenes, or null when there is none.
    static VehicleSceneManager* Instance();
    /// As Instance, making one on a new object of the active scene when there is none.
    static VehicleSceneManager* GetOrCreate();

    /// Makes the car the player's: active vehicle, followed by the active camera, shown on the canvas.
    void RegisterPlayer(CarController* car);
    /// As above, then control and engine set as given.
    void RegisterPlayer(CarController* car, bool isControllable, bool engineState);
    void DeRegisterPlayer();
    void SetActivePlayerCamera(VehicleCamera* camera);
    void SetActivePlayerCanvas(VehicleDashboard* canvas);

    void Awake() override;
    void Start() override;
};

}  // namespace engine
