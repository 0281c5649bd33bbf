#pragma once
// The kit's chase camera: follows its target car from behind and above, smoothed on game time.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class CarController;

enum class CameraMode { TPS, FPS, TOP };

class VehicleCamera final : public Behaviour {
public:
    ENGINE_COMPONENT(VehicleCamera)

    Ref<CarController> playerCar;
    CameraMode cameraMode = CameraMode::TPS;
    float distance = 6.f;
    float height = 2.2f;
    float topHeight = 18.f;
    float followSpeed = 6.f;  ///< 1/s; how quickly the camera catches up

    void SetTarget(CarController* car);
    void RemoveTarget() { playerCar = nullptr; }
    /// Next camera mode (TPS -> FPS -> TOP -> TPS).
    void ChangeCamera();
    void ChangeCamera(CameraMode mode) { cameraMode = mode; }
    /// Puts the camera where the mode wants it at once.
    void SnapToTarget();

    void LateUpdate() override;

private:
    bool Desired(Vector3& pos, Quaternion& rot) const;
};

}  // namespace engine
