#pragma once
// The parking spot of a level: a trigger that sizes itself to the player's car, turns to the
// correct colour while all four corners of the car stand inside it, measures how accurately the
// car stands, and reports the parked state (offline to the level rules, online as a win claim).
// Fields set in scenes/LevelProps.cpp (ParkingSpot).
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"

class ParkingTarget : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ParkingTarget)

    engine::Ref<engine::LineRenderer> targetLine;  ///< outline of the spot, five points
    engine::Ref<engine::MeshRenderer> BgSurface;   ///< surface of the spot
    engine::Color incorrectColor;                  ///< while the car is not fully inside
    engine::Color correctColor;                    ///< while all four corners are inside
    float alpha = 1.f;                             ///< opacity of the surface in both states
    /// Margin added to the car's footprint: x to each side, y to the front and the back.
    engine::Vector2 triggerSensibility;
    /// The spot's own corner markers (children of the spot): front right, front left, rear right, rear left.
    std::array<engine::Ref<engine::Transform>, 4> dimensionsTransform;
    engine::Ref<engine::VehicleSceneManager> sceneManager;
    /// The car whose footprint sized the spot; later the car being judged.
    engine::Ref<engine::CarController> carController;
    bool IsOffline = false;      ///< "IsOffline" existed at start
    float currentPercent = 0.f;  ///< last accuracy computed
    bool analyticsOk = false;    ///< the level-completed event has been sent for this spot
    bool isCarSetted = false;    ///< the spot has been sized

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    /// The server's check of an online win: whether all four corners of `car` stand in the area
    /// this spot gives a car of that footprint, grown by `tolerance` metres on every side for the
    /// poses still on their way.
    bool Holds(const engine::CarController* car, float tolerance) const;
    /// Accuracy of carController against the spot, 0..100 (100: exactly on the spot's pose).
    float GetPercent();
    /// The accuracy of a car pose against a spot pose, in world space; 0 where it is not defined.
    static float PercentOf(engine::Vector3 carPosition, engine::Quaternion carRotation, engine::Vector3 spotPosition,
                           engine::Quaternion spotRotation);

private:
    void SetTrigger();
    /// The trigger's local box for a car with these corner markers: its footprint plus the margin.
    void BoxFor(const engine::Transform& dims, engine::Vector3& center, engine::Vector3& size) const;
    void ShowColor(engine::Color outline);
    void SendLevelCompletedOnce();
    bool AllCornersInside(engine::CarController* car) const;
};
