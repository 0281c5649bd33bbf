/*
 * Checks how on-screen pedals, arrows and a steering wheel turn into the static
 * VehicleSettings::mobile inputs. Pad boots an engine with one scene and wires five buttons to a
 * MobileControls. Each test presses or drags, steps frames so that the controls take up the new
 * state, and then reads throttle, brake and steer.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/vehicle/MobileControls.hpp"
#include "engine/vehicle/SteeringWheel.hpp"
#include "engine/vehicle/VehicleSettings.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace {

struct Pad {
    Engine e{{{"Drive", nullptr}}};
    MobileControls* controls = nullptr;
    Button *gas, *gradual, *brake, *left, *right;
    Pad() {
        // The settings are static and outlive the engine, so they are reset here and again in the
        // destructor; otherwise a controller choice or a held pedal would reach the next test.
        VehicleSettings::Reset();
        e.Boot(0);
        GameObject* go = GameObject::Create("Controls");
        Transform* t = go->transform();
        gas = ui::PushButton(t, "Gas", "GAS");
        gradual = ui::PushButton(t, "GradualGas", "GAS");
        brake = ui::PushButton(t, "Brake", "BRAKE");
        left = ui::PushButton(t, "Left", "<");
        right = ui::PushButton(t, "Right", ">");
        controls = go->AddComponent<MobileControls>();
        controls->gasButton = gas->gameObject();
        controls->gradualGasButton = gradual->gameObject();
        controls->brakeButton = brake->gameObject();
        controls->leftButton = left->gameObject();
        controls->rightButton = right->gameObject();
        // One frame runs with all the buttons assigned before a test presses any of them.
        e.Step(0.02f);
    }
    ~Pad() { VehicleSettings::Reset(); }
};

}  // namespace

TEST(MobileControls, HeldButtonsBecomeTheCarsOnScreenInputs) {
    Pad p;
    const MobileInputs& m = VehicleSettings::mobile;
    p.gas->PointerDown();
    p.left->PointerDown();
    p.e.Step(0.02f);
    EXPECT_FLOAT_EQ(m.throttle, 1.f);
    // Steering is signed: left is -1 and right is 1.
    EXPECT_FLOAT_EQ(m.steer, -1.f);
    p.gas->PointerUp();
    p.left->PointerUp();
    p.brake->PointerDown();
    p.right->PointerDown();
    p.e.Step(0.02f);
    EXPECT_FLOAT_EQ(m.throttle, 0.f);
    EXPECT_FLOAT_EQ(m.brake, 1.f);
    EXPECT_FLOAT_EQ(m.steer, 1.f);
}

TEST(MobileControls, GradualGasRisesWhileHeldAndAHiddenPedalCountsForNothing) {
    Pad p;
    const MobileInputs& m = VehicleSettings::mobile;
    p.gradual->PointerDown();
    p.e.StepFrames(10, 0.02f);  // 0.2 s at 2 per second
    EXPECT_NEAR(m.throttle, 0.4f, 1e-4f);
    // Another 40 frames would add 0.8 s x 2 = 1.6 to the 0.4, so the exact 1 shows that the pedal
    // stops at full throttle.
    p.e.StepFrames(40, 0.02f);
    EXPECT_FLOAT_EQ(m.throttle, 1.f);
    // The button is hidden without a PointerUp: a pedal that is no longer shown must not go on
    // driving the car.
    p.gradual->gameObject()->SetActive(false);
    p.e.Step(0.02f);
    EXPECT_FLOAT_EQ(m.throttle, 0.f);
    p.brake->PointerDown();
    p.controls->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(m.brake, 0.f) << "controls that go away release their pedals";
}

TEST(MobileControls, TheSteeringWheelSteersAsFarAsTheFingerTurnsItAndSpringsBack) {
    Pad p;
    GameObject* go = GameObject::Create("SteeringWheel");
    auto* wheel = go->AddComponent<SteeringWheel>();
    p.controls->steeringWheel = go;
    VehicleSettings::mobileController = MobileController::SteeringWheel;
    p.e.Step(0.02f);
    const MobileInputs& m = VehicleSettings::mobile;
    // Pointer positions are in pixels, while dragToFullLock is a share of the screen's width, so
    // the drag is scaled by w.
    const float w = static_cast<float>(Screen::width);
    ASSERT_TRUE(EventSystem::PointerDown(go, {0.5f * w, 300.f}));
    p.e.Step(0.02f);
    // Half of full lock to the right, then far past full lock to the left.
    EventSystem::PointerMove({(0.5f + wheel->dragToFullLock / 2.f) * w, 300.f});
    p.e.Step(0.02f);
    p.e.Step(0.02f);
    EXPECT_NEAR(m.steer, 0.5f, 1e-4f);
    // Half lock is 100 degrees, which makes full lock 200.
    EXPECT_NEAR(wheel->angle(), 100.f, 1e-3f);
    EventSystem::PointerMove({0.f, 300.f});
    p.e.Step(0.02f);
    p.e.Step(0.02f);
    EXPECT_FLOAT_EQ(m.steer, -1.f) << "no further than full lock";
    EventSystem::PointerUp();
    // Coming back from 200 degrees at 350 a second takes about 0.57 s, just inside the 0.6 s
    // stepped here.
    p.e.StepFrames(30, 0.02f);  // 0.6 s at 350 degrees a second
    EXPECT_FLOAT_EQ(wheel->angle(), 0.f);
    EXPECT_FLOAT_EQ(m.steer, 0.f);
    // The wheel object stays assigned; the chosen controller alone decides whether wheel or arrows
    // steer.
    VehicleSettings::mobileController = MobileController::TouchScreen;
    p.e.Step(0.02f);
    p.right->PointerDown();
    p.e.Step(0.02f);
    EXPECT_FLOAT_EQ(m.steer, 1.f) << "with the arrows chosen, the arrows steer again";
}
