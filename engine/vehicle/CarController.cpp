#include "engine/vehicle/CarController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleSettings.hpp"

namespace engine {

struct detail::VehicleState {};

CarController::~CarController() { DestroyVehicle(); }

void CarController::OnEnable() {}
void CarController::OnDisable() { DestroyVehicle(); }
void CarController::Start() { StartStep(); }

void CarController::ReadPlayerInputs() {
    bool up = Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W);
    bool down = Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S);
    bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
    const auto& m = VehicleSettings::mobile;
    throttleInput = Mathf::Clamp01(std::max(up ? 1.f : 0.f, m.throttle));
    brakeInput = Mathf::Clamp01(std::max(down ? 1.f : 0.f, m.brake));
    float steer = (right ? 1.f : 0.f) - (left ? 1.f : 0.f) + m.steer;
    steerInput = Mathf::Clamp(steer, -1.f, 1.f);
    handbrakeInput = Mathf::Clamp01(std::max(Input::GetKey(KeyCode::Space) ? 1.f : 0.f, m.handbrake));
    if (Input::GetKeyDown(KeyCode::N)) NGear = !NGear;
}

void CarController::FixedUpdate() {
    if (!externalController) {
        if (canControl) ReadPlayerInputs();
        else {
            throttleInput = brakeInput = steerInput = boostInput = 0.f;
            handbrakeInput = 1.f;
        }
    }
    Drive(Time::fixedDeltaTime);
}

void CarController::Update() {
    PreUpdate();
    if (Rigidbody* rb = rigid()) speed = rb->velocity().magnitude() * 3.6f;
}

void CarController::OnCollisionEnter(const Collision& collision) { CollisionPreHook(collision); }

void CarController::EnsureVehicle() {}
void CarController::DestroyVehicle() {}
void CarController::Drive(float) {}
void CarController::Gearbox(float) {}

void CarController::SetBehaviorPreset(int index) {
    VehicleSettings::behaviorSelectedIndex = index;
}
void CarController::ApplyBehaviorPreset(int index) { behaviorPreset = index; }
void CarController::ChangeWheels(const GameObject*, bool) {}
void CarController::SetWheelRadius(float r) { wheelRadius = r; }
void CarController::EmitContactParticles(Vector3 p) {
    ++contactParticleCount;
    lastContactParticlePoint = p;
}
Rigidbody* CarController::rigid() const { return GetComponent<Rigidbody>(); }
float CarController::forwardSpeed() const { return 0.f; }
bool CarController::isWheelGrounded(int) const { return false; }
float CarController::wheelRadiusOf(int) const { return wheelRadius; }
int CarController::groundedWheelCount() const { return 0; }

}  // namespace engine
