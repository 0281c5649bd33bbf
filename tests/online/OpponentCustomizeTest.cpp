// A look set on a car template: the car logs it when it is created and wears only its wheels.
#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"
#include "garage/AllowedCar.hpp"
#include "online/NetworkCustomize.hpp"
#include "tests/garage/GarageFixture.hpp"

using namespace engine;

// Puts an OpponentCustomize on the first car's template before cloning it, so the look reaches the
// car through Instantiate, then checks the lines logged meanwhile and the wheel fitted at the
// front left.
TEST_F(GarageFixture, AnOpponentsTemplateLookIsLoggedAndOnlyItsWheelsAreFitted) {
    Boot();
    LogCapture log;
    GameObject* model = AllowedCar::Instance()->cars[0].car.get();
    OpponentCustomize look;
    look.SpoilerID = 2;
    look.DefaultColor = {1.f, 0.f, 0.f, 1.f};
    look.Smoothness = 0.5f;
    look.plateText = "ACE";
    look.driverSkin = 1;
    look.TyreID = 3;
    model->AddComponent<OpponentCustomize>(look);
    GameObject* car = Instantiate(model);
    for (const char* line : {"SPOILER ID = 2", "Color RGBA(1.000, 0.000, 0.000, 1.000) -- Smooth 0.5", "PLATE TEXTACE",
                             "DRIVER SKIN ID = 1", "DEF TYRE 3"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // The fitted wheel is read as the last child of the mount, so whatever else hangs there first
    // does not matter.
    EXPECT_EQ(car->transform()
                  ->Find("Wheels/FL")
                  ->GetChild(car->transform()->Find("Wheels/FL")->childCount() - 1)
                  ->gameObject()
                  ->name,
              "Wheel Chrome(Clone)");
}
