#pragma once
// The kit's AI driver: takes over its car (external control) and drives at a chase target.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class CarController;
class Transform;

class AICarController final : public Behaviour {
public:
    ENGINE_COMPONENT(AICarController)

    /// Targets seen in the zone; the nearest is chased when there is no chase target.
    std::vector<Ref<Transform>> targetsInZone;
    Ref<Transform> targetChase;
    float throttle = 0.8f;       ///< pedal while closing in
    float stopDistance = 5.f;    ///< metres: closer than this it brakes
    float fullLockAngle = 35.f;  ///< degrees off the target that give full steering
    float stuckSeconds = 1.f;    ///< pressing on this long without moving means something is in the way
    float backUpSeconds = 1.5f;  ///< then it backs up this long, wheels turned the other way

    /// The transform being chased now, or null.
    Transform* CurrentTarget() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    CarController* car() const;
    float stuckFor_ = 0.f;
    float backingUp_ = 0.f;
};

}  // namespace engine
