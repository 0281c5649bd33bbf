#pragma once
// The vehicle kit's on-screen controls: a gas button (gradual or plain), a brake, and steering by
// arrow buttons or by a steering wheel (a SteeringWheel on its object). Which steering shows is the kit's setting
// VehicleSettings::mobileController; which gas button shows is up to the game, which switches
// the two objects.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

class MobileControls : public Behaviour {
public:
    ENGINE_COMPONENT(MobileControls)

    /// The on-screen controls of the current scene, or null when it has none.
    static MobileControls* Current();

    Ref<GameObject> gradualGasButton;  ///< gas that rises while held
    Ref<GameObject> gasButton;         ///< plain gas: full while held
    Ref<GameObject> brakeButton;
    Ref<GameObject> steeringArrows;  ///< left and right buttons
    Ref<GameObject> leftButton, rightButton;
    Ref<GameObject> steeringWheel;
    float gradualGasRate = 2.f;  ///< throttle per second while the gradual gas is held

    void Awake() override;
    void OnEnable() override { ApplySteering(); }
    void Update() override;
    void OnDisable() override;
    /// Shows the arrows or the wheel as the setting says.
    void ApplySteering();
    /// Hands what the fingers hold to the kit's on-screen inputs, which the player's car reads.
    void ReadButtons(float dt);

private:
    inline static Ref<MobileControls> current_;
};

}  // namespace engine
