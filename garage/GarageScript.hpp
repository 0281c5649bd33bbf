#pragma once
// The garage's turntable: a finger on the turntable area spins the view around the shown car by
// turning the camera's pivot; let go, the view keeps turning slowly the way it was last dragged.
// Fields set in scenes/GarageTurntable.cpp (BuildTurntable).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Transform.hpp"

class GarageScript : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(GarageScript)

    engine::Ref<engine::Transform> cameraPivot;  ///< carries the garage camera
    float rotationSpeedIdle = 10.f;              ///< degrees per second while nothing holds the view
    float rotationSpeed = 10.f;                  ///< degrees per second per thousandth of the screen dragged in a frame
    float screenWidth = 0.f;                     ///< pixel width of the main camera
    bool isTouching = false;
    float prevPositionX = 0.f;  ///< last touch x as a share of screenWidth
    float prevDelta = 0.f;      ///< last drag step x 1000; its sign also turns the idle spin

    void Start() override;
    /// A finger came down on the turntable area.
    void Touch();
    void Update() override;
    /// "view 50 deg, held" or "view 61 deg, turning".
    std::string InspectState() const override;

private:
    float TouchShare() const;
    void Turn(float degrees);
};
