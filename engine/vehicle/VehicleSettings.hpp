#pragma once
// Settings of the vehicle kit shared by every car: the driving-behaviour preset, the on-screen
// control mode, and what the on-screen controls are pressing now.
#include <string>

namespace engine {

enum class MobileController { TouchScreen, SteeringWheel };

struct BehaviorPreset {
    std::string name;
    float frontFrictionSlip;  ///< sideways grip of the front tyres
    float rearFrictionSlip;   ///< sideways grip of the rear tyres
    float handbrakeRearSlip;  ///< rear grip while the handbrake is held
};

/// On-screen control state, each 0..1 (steer -1..1).
struct MobileInputs {
    float throttle = 0.f, brake = 0.f, steer = 0.f, handbrake = 0.f;
};

struct VehicleSettings {
    /// 0 standard, 1 grippy, 2 drift (a loose rear).
    static const BehaviorPreset& Preset(int index);
    static int presetCount();
    /// The preset every car drives with; CarController::SetBehaviorPreset changes it.
    static inline int behaviorSelectedIndex = 0;
    static inline MobileController mobileController = MobileController::TouchScreen;

    /// What the on-screen controls press now; read by the player's car with the keyboard.
    static inline MobileInputs mobile;

    static void Reset() {
        behaviorSelectedIndex = 0;
        mobileController = MobileController::TouchScreen;
        mobile = MobileInputs{};
    }
};

}  // namespace engine
