/*
 * Follows who holds control of the parking car from spawn to level start. The loader grants it, a
 * customised car takes it back in its first step and waits in a routine, and either canStart or
 * the loader's start routine returns it. The fixture's car flags must be set before Boot, which
 * builds the car from them.
 */
#include <gtest/gtest.h>

#include "tests/levels/ParkingLevelFixture.hpp"

using namespace parking_test;

TEST_F(ParkingLevel, CustomisedCarWaitsWithoutControlUntilTheLevelStarts) {
    carHasCustomize = true;
    Boot();
    EXPECT_TRUE(car->canControl) << "the loader gives control when it spawns the car";
    Step();
    EXPECT_FALSE(car->canControl) << "the car's start step takes it away";
    EXPECT_TRUE(car->waitRoutine);
    StepSeconds(3.f);
    EXPECT_FALSE(car->canControl) << "nothing in the game sets canStart";

    // The HUD's fade-in runs the loader's start routine, which gives control 3.2 s later.
    StepSeconds(3.f);
    EXPECT_TRUE(car->canControl);
    Step(3);
    EXPECT_TRUE(car->canControl);
}

TEST_F(ParkingLevel, StartPermissionGivesControlAtTheEndOfTheFrame) {
    carHasCustomize = true;
    Boot();
    Step();
    car->canStart = true;
    Step();
    EXPECT_TRUE(car->canControl);
    EXPECT_FALSE(car->waitRoutine) << "the wait ends once it has given control";
}

TEST_F(ParkingLevel, PlayRestartsTheWait) {
    carHasCustomize = true;
    Boot();
    Step();
    // Copied before Play, which replaces the stored handle.
    const engine::Coroutine first = car->waitRoutine;
    const size_t routines = engine_->routineCount();
    car->Play();
    EXPECT_NE(car->waitRoutine.id, first.id);
    Step();
    // One routine stopped and one started leave the total unchanged; a leaked wait would raise it
    // by one.
    EXPECT_EQ(engine_->routineCount(), routines) << "the old wait was stopped";
}

TEST_F(ParkingLevel, TestDriveCarAndPlainCarKeepControl) {
    // The flag drives both settings, giving a customised test-drive car and a plain car.
    for (bool customised : {true, false}) {
        SCOPED_TRACE(customised);
        carHasCustomize = customised;
        carIsTestDrive = customised;
        Boot();
        Step(3);
        EXPECT_TRUE(car->canControl);
        EXPECT_FALSE(car->waitRoutine);
    }
}

TEST_F(ParkingLevel, StartStepShowsTheWaypointWithThePlayersName) {
    carHasCustomize = true;
    carHasWaypoint = true;
    Boot();
    Step();
    auto* marker = car->GetComponent<engine::WaypointIndicator>();
    EXPECT_TRUE(marker->enabled());
    EXPECT_EQ(marker->description, "ACE");
}
