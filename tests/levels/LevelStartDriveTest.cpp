#include <gtest/gtest.h>

#include "core/PrefKeys.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/vehicle/CarController.hpp"
#include "scenes/LevelLayouts.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using engine::KeyCode;
using engine::Vector3;

// Level 0 as the player meets it, with every car: the car at the start pose, control once the
// HUD's fade-in has run the start routine, and two seconds of throttle with a half-second brake
// stop it, in neutral, with all four corners inside the spot, and win the level.
TEST_F(LevelSceneTest, LevelZeroIsParkedByTwoSecondsOfThrottleAndAShortBrake) {
    engine::Resources::SetContentRoot(QM_CONTENT_DIR);
    const LevelLayout& level = LevelLayouts()[0];
    for (int carIndex = 0; carIndex < 4; ++carIndex) {
        SCOPED_TRACE(carIndex);
        engine_.reset();
        PrefKeys::PassedLevel.Set(0, 1);  // no first-level control choice in the way
        PrefKeys::LastSelectedCar.Set(carIndex);
        OpenOffline(0, level.map);
        engine::GameObject* car = playerCar();
        ASSERT_TRUE(car);
        EXPECT_LT(Vector3::Distance(car->transform()->position(), level.startPosition), 1e-4f);

        auto* controller = car->GetComponent<engine::CarController>();
        engine_->StepSeconds(1.f, dt);
        EXPECT_FALSE(controller->canControl) << "the car waits for the start routine";
        engine_->StepSeconds(6.f, dt);
        ASSERT_TRUE(controller->canControl);

        auto hold = [&](KeyCode key, float seconds) {
            engine::Input::SetKey(key, true);
            engine_->StepSeconds(seconds, dt);
            engine::Input::SetKey(key, false);
        };
        const Vector3 before = car->transform()->position();
        hold(KeyCode::UpArrow, 2.f);
        EXPECT_GT(car->transform()->position().z - before.z, 2.f) << "forward is +z at the start pose";
        hold(KeyCode::DownArrow, 0.5f);
        hold(KeyCode::N, dt);
        engine_->StepSeconds(2.f, dt);
        EXPECT_TRUE(controller->NGear);
        EXPECT_LT(controller->speed, 0.1f);
        EXPECT_LT(std::abs(car->transform()->position().x - before.x), 0.3f) << "it drove straight";

        engine::GameObject* spot = nullptr;
        for (engine::GameObject* o : spawned())
            if (o->CompareTag("ParkingTarget")) spot = o;
        ASSERT_TRUE(spot);
        const engine::Bounds area = spot->GetComponent<engine::BoxCollider>()->bounds();
        for (engine::Transform* corner : car->transform()->Find("Dimensions")->children())
            EXPECT_TRUE(area.Contains(corner->position())) << corner->gameObject()->name;
        EXPECT_TRUE(LevelManager::instance->finished) << "parked, stopped and in neutral wins the level";
    }
}
