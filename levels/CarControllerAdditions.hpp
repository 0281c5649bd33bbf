#pragma once
// The game's car: the vehicle kit's car controller with what the parking rules add to it. A car
// that carries the customisation component waits without control until the level's start routine
// (or the networked player car) gives it; crashes are reported to the level rules at most once per
// half second; the parked state shows the press-to-park guide.
// Fields set in scenes/CarModels.cpp (CarModel).
#include "engine/core/Routine.hpp"
#include "engine/vehicle/CarController.hpp"

class CarControllerAdditions : public engine::CarController {
public:
    ENGINE_COMPONENT(CarControllerAdditions)

    /// The layer whose contacts never count as crashes.
    static constexpr int IgnoredCollisionLayer = 12;
    /// Seconds that must pass after a counted crash (or the car's creation) before the next counts.
    static constexpr float CollisionDebounce = 0.5f;

    bool canStart = false;               ///< start permission that the wait routine checks
    engine::Coroutine waitRoutine;       ///< the running wait routine, if any
    float timer = 0.f;                   ///< seconds since the last counted collision or creation
    float frontCollisionDistance = 0.f;  ///< nearest obstacle ahead, from the proximity sensors
    float backCollisionDistance = 0.f;   ///< nearest obstacle behind

    /// Restarts the wait routine.
    void Play();
    /// Gives the car control at the end of the first frame in which canStart holds.
    engine::Routine WaitTillCan();

    void StartStep() override;
    void PreUpdate() override;
    void CollisionPreHook(const engine::Collision& collision) override;
    /// Shows or hides the press-to-park guide when this car is the player's.
    void SetParkedState(bool isParked) override;

private:
    bool IsActivePlayerVehicle() const;
};
