#pragma once
// The kit's on-screen steering wheel: a finger on it turns it by moving sideways, and the wheel's
// turn is the player's steering; let go, it springs back to the middle. MobileControls hands its
// steering to the player's car while the wheel is the chosen control.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace engine {

class SteeringWheel final : public Behaviour,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler,
                            public Inspectable {
public:
    ENGINE_COMPONENT(SteeringWheel)

    float maximumSteeringAngle = 200.f;  ///< degrees the wheel turns to full lock either way
    float wheelReleasedSpeed = 350.f;    ///< degrees per second back to the middle once let go
    float dragToFullLock = 0.15f;        ///< share of the screen's width a finger moves for full lock

    /// Degrees the wheel is turned (negative: to the left).
    float angle() const { return angle_; }
    /// The steering it gives: -1 full left .. 1 full right.
    float steerInput() const { return maximumSteeringAngle > 0.f ? angle_ / maximumSteeringAngle : 0.f; }
    bool held() const { return held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;
    /// "steering wheel 120 deg right" while it is turned.
    std::string InspectState() const override;

private:
    float angle_ = 0.f;
    bool held_ = false;
    float pressX_ = 0.f;
    float angleAtPress_ = 0.f;
};

}  // namespace engine
