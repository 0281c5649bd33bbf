#pragma once
// The vehicle kit's car: a Bullet raycast vehicle on the object's Rigidbody, with four wheels,
// suspension, an automatic gearbox with reverse and neutral, lights and the driver inputs.
//
// Inputs come from the keyboard and the on-screen controls while the car has control and is not
// under external control; under external control (a ghost, the network) whatever sets the input
// fields drives it. Without control and without external control the car holds still.
//
// The game extends a car by deriving from this class and overriding the hooks below (start step,
// per-frame pre-update, collision pre-hook, parked state).
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Unshared.hpp"

namespace engine {

class Rigidbody;
class Transform;
class GameObject;
namespace detail {
struct VehicleState;
}

enum class IndicatorsOn { Off = 0, Right = 1, Left = 2, All = 3 };
enum class WheelDrive { FWD, RWD, AWD };

class CarController : public Behaviour {
public:
    CarController();
    CarController(const CarController&);
    ~CarController() override;
    ENGINE_COMPONENT(CarController)

    // ---- control ----
    bool canControl = true;  ///< the player's inputs drive the car
    bool engineRunning = true;
    bool externalController = false;  ///< the input fields are set from outside (ghost, network)

    // ---- driver inputs (what a ghost records and replays) ----
    float throttleInput = 0.f;   ///< 0..1
    float brakeInput = 0.f;      ///< 0..1; held at a stop it selects reverse
    float steerInput = 0.f;      ///< -1 (left) .. 1 (right)
    float handbrakeInput = 0.f;  ///< 0..1
    float clutchInput = 0.f;     ///< 0..1, 1 disengaged
    float boostInput = 0.f;      ///< 0..1
    float fuelInput = 1.f;       ///< 0..1: no fuel, no drive
    int direction = 1;           ///< 1 forward, -1 reverse
    bool canGoReverseNow = false;
    int currentGear = 0;  ///< 0-based forward gear
    bool changingGear = false;
    IndicatorsOn indicatorsOn = IndicatorsOn::Off;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool NGear = false;  ///< neutral: the engine drives no wheel

    // ---- read-outs ----
    float speed = 0.f;  ///< km/h over the ground, always >= 0; refreshed each step and frame
    float engineRPM = 0.f;

    // ---- set-up (a car model sets these before it is spawned) ----
    /// Wheel models, by position; their local positions relative to the car place the wheels.
    Ref<Transform> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
    /// Wheel positions used for a wheel that has no model (car's local frame, wheel centres).
    std::array<Vector3, 4> defaultWheelPositions{Vector3{-0.8f, 0.35f, 1.3f}, Vector3{0.8f, 0.35f, 1.3f},
                                                 Vector3{-0.8f, 0.35f, -1.3f}, Vector3{0.8f, 0.35f, -1.3f}};
    float wheelRadius = 0.35f;
    float suspensionDistance = 0.2f;  ///< rest length of the springs
    float suspensionStiffness = 30.f;
    float suspensionDamping = 5.f;
    WheelDrive wheelTypeChoise = WheelDrive::RWD;
    float maxspeed = 60.f;         ///< km/h forward
    float maxReverseSpeed = 15.f;  ///< km/h
    float engineForce = 4500.f;    ///< N at the driven wheels together, from standstill
    float brakeForce = 14000.f;    ///< N at all wheels together
    float steerAngle = 38.f;       ///< degrees at full lock
    int totalGears = 5;
    float gearShiftingDelay = 0.2f;  ///< seconds with the clutch open during a shift
    int behaviorPreset = -1;         ///< preset this car drives with; -1: the kit's selected one

    // ---- operations ----
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    void SetEngine(bool on) { engineRunning = on; }
    void SetCanControl(bool state) { canControl = state; }
    /// The kit-wide driving-behaviour preset (0 standard, 1 grippy, 2 drift), applied to every car.
    static void SetBehaviorPreset(int index);
    /// This car's preset only.
    void ApplyBehaviorPreset(int index);
    /// Replaces the four wheel models (the children of the wheel transforms) by copies of
    /// `wheelModel`; with `applyRadius` the wheels take the model's radius (half the height of its
    /// mesh box, with scale).
    void ChangeWheels(const GameObject* wheelModel, bool applyRadius);
    void SetWheelRadius(float radius);
    /// Contact sparks at a world point (counted; nothing is drawn).
    void EmitContactParticles(Vector3 point);
    int contactParticleCount = 0;
    Vector3 lastContactParticlePoint;

    Rigidbody* rigid() const;
    /// Speed along the car's forward axis in km/h (negative when rolling backwards).
    float forwardSpeed() const;
    /// Speed over the ground in km/h, now.
    float groundSpeed() const;
    /// Whether wheel i (0 FL, 1 FR, 2 RL, 3 RR) touches the ground.
    bool isWheelGrounded(int i) const;
    float wheelRadiusOf(int i) const;
    int groundedWheelCount() const;
    /// Degrees the front wheels turn at full steer input now (less at speed).
    float steerLock() const;

    /// Every car of the loaded scenes, oldest first, whether its controller runs or not (another
    /// peer's copy follows the network with its controller off); those on inactive objects too.
    static const std::vector<Ref<CarController>>& SceneCars();

    // ---- hooks for the game's additions ----
    /// End of the car's Start.
    virtual void StartStep() {}
    /// Each frame, before the car's own frame work.
    virtual void PreUpdate() {}
    /// When the car's body starts touching something, before the car's own handling.
    virtual void CollisionPreHook(const Collision&) {}
    /// The parking rules tell the car whether it stands parked.
    virtual void SetParkedState(bool) {}

    // ---- engine callbacks ----
    void Awake() final;
    void OnDisable() final;
    void OnDestroy() final;
    void Start() final;
    void FixedUpdate() final;
    void Update() final;
    void OnCollisionEnter(const Collision& collision) final;

private:
    void ReadPlayerInputs();
    void EnsureVehicle();
    void DestroyVehicle();
    void Drive(float dt);
    void Gearbox(float dt);
    float gearTimer_ = 0.f;
    int pendingGear_ = 0;
    UnsharedOwned<detail::VehicleState> state_;
};

}  // namespace engine
