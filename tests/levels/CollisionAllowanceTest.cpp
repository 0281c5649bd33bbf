/*
 * Checks how crashes use up a level's allowance. Physical contacts go through Crash, which is
 * subject to the car's filters and the half-second spacing, while direct CollideCar calls count
 * back to back. starsCount falls from the maximum as the text rises, and what happens at the limit
 * depends on career, test drive, online or free ride.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Ads.hpp"
#include "tests/levels/ParkingLevelFixture.hpp"

using namespace parking_test;

namespace {

struct DebounceCase {
    const char* what;
    // Absolute times in ascending order; the loop below steps by the difference between
    // neighbours.
    std::vector<float> at;  // seconds since the car was created
    int layer;
    bool withPoint;
    int counted;
};

}  // namespace

TEST_F(ParkingLevel, CrashesCountAtMostOncePerHalfSecond) {
    const DebounceCase cases[] = {
        {"0.3 s apart", {1.0f, 1.3f}, 0, true, 1},        {"0.6 s apart", {1.0f, 1.6f}, 0, true, 2},
        {"a layer-12 object", {1.0f, 2.0f}, 12, true, 0}, {"within 0.5 s of creation", {0.3f}, 0, true, 0},
        {"no contact points", {1.0f, 2.0f}, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        float now = 0.f;
        for (float t : c.at) {
            // For contacts at 1.0 s and 1.3 s this steps 1.0 s and then 0.3 s, so the second one
            // falls inside the half second and is not counted.
            StepSeconds(t - now);
            now = t;
            Crash(c.layer, c.withPoint);
        }
        // Two counted crashes leave 3 - 2 = 1 star and the text 2/3. The sparks are checked
        // separately because they ignore both the spacing and the layer.
        EXPECT_EQ(rules->starsCount, 3 - c.counted);
        EXPECT_EQ(rules->collisionText->text, std::to_string(c.counted) + "/3");
        EXPECT_EQ(car->contactParticleCount, c.withPoint ? static_cast<int>(c.at.size()) : 0)
            << "sparks fly at every contact that has a point";
    }
}

TEST_F(ParkingLevel, ThirdCrashLosesTheLevel) {
    Boot();
    EXPECT_EQ(rules->collisionText->text, "0/3");
    for (int i = 1; i <= 3; ++i) {
        // Longer than the half-second spacing, so that none of the three crashes is swallowed.
        StepSeconds(0.6f);
        Crash();
        EXPECT_EQ(rules->collisionText->text, std::to_string(i) + "/3");
    }
    EXPECT_EQ(lostReason->text, "MAX COLLISIONS");
    EXPECT_TRUE(rules->finished);
    EXPECT_EQ(PlayerProfile::FaildParks, 1);

    // Spent: a further contact changes nothing, not even the counter.
    rules->collisionText->text = "unchanged";
    rules->CollideCar();
    EXPECT_EQ(rules->starsCount, 0);
    EXPECT_EQ(rules->collisionText->text, "unchanged");
    EXPECT_EQ(PlayerProfile::FaildParks, 1);
}

TEST_F(ParkingLevel, CrashesCountOnlyForTheControlledPlayerCar) {
    Boot();
    StepSeconds(1.f);
    car->canControl = false;
    Crash();
    EXPECT_EQ(rules->starsCount, 3);
    car->canControl = true;
    manager->DeRegisterPlayer();
    // Control is set again after deregistering, so the car not being the registered player is the
    // one reason left for the crash not to count.
    car->canControl = true;
    Crash();
    EXPECT_EQ(rules->starsCount, 3);
}

TEST_F(ParkingLevel, TestDriveSpendsTheAllowanceWithoutLosing) {
    testDriveMode = true;
    Boot();
    // One call more than the allowance: the stars stop at 0 and the text at 3/3. The failed-park
    // count still goes up once, although no loss is shown.
    for (int i = 0; i < 4; ++i) rules->CollideCar();
    EXPECT_EQ(rules->starsCount, 0);
    EXPECT_EQ(rules->collisionText->text, "3/3");
    EXPECT_EQ(lostReason->text, "");
    EXPECT_FALSE(rules->finished);
    EXPECT_EQ(PlayerProfile::FaildParks, 1);
}

TEST_F(ParkingLevel, OnlineTheAllowanceRunsOutWithoutALoss) {
    Boot();
    // Switched after Boot, so the level is set up as an offline one and only the reaction to spent
    // stars differs.
    rules->IsOfflineGame = false;
    for (int i = 0; i < 5; ++i) rules->CollideCar();
    EXPECT_EQ(rules->starsCount, 0);
    EXPECT_EQ(lostReason->text, "");
    EXPECT_EQ(PlayerProfile::FaildParks, 0);
}

TEST_F(ParkingLevel, FreeRideRefillsEveryFifthCrashAndHasNoCountdown) {
    PrefKeys::FreeRideMode.Set(1);
    PrefKeys::IsOffline.Delete();  // an online room
    withServices = true;
    // The log outlives a single level, so it is emptied before Boot to make the count of one below
    // belong to this run.
    engine::MobileAds::ClearLog();
    Boot();
    PlayerProfile::ShowAds = false;  // free ride asks only that the ads service exists
    EXPECT_TRUE(rules->freeRide);
    EXPECT_EQ(rules->collisionText->text, "0/5");
    for (int i = 1; i <= 4; ++i) rules->CollideCar();
    EXPECT_EQ(rules->collisionText->text, "4/5");
    // The fifth crash spends the last star, and the allowance goes straight back to 5 with the
    // text at 0/5 instead of losing the level.
    rules->CollideCar();
    EXPECT_EQ(rules->starsCount, 5);
    EXPECT_EQ(rules->collisionText->text, "0/5");
    EXPECT_EQ(lostReason->text, "");

    StepSeconds(2.f);
    EXPECT_EQ(engine::MobileAds::Count("interstitial", "opening"), 1);
    EXPECT_FLOAT_EQ(rules->timer, 60.f) << "the countdown does not run in free ride";
}

TEST_F(ParkingLevel, AStoredFreeRideModeLeavesACareerLevelItsRules) {
    PrefKeys::FreeRideMode.Set(1);  // left by a free-ride room in the garage
    Boot();
    // Free ride needs an online room besides the stored mode. The key alone, in an offline level,
    // leaves three stars and a running countdown.
    EXPECT_FALSE(rules->freeRide);
    EXPECT_EQ(rules->collisionText->text, "0/3");
    StepSeconds(1.f);
    EXPECT_LT(rules->timer, 60.f) << "the countdown runs";
}

TEST_F(ParkingLevel, StoredMaxCollisionsSetsTheAllowance) {
    PrefKeys::MaxCollisions.Set(5);
    Boot();
    EXPECT_EQ(rules->MaxStarsCount, 5);
    EXPECT_EQ(rules->collisionText->text, "0/5");
}
