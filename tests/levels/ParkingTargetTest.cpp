/*
 * Checks how a parking spot fits itself to the player's car, judges the car inside it and passes
 * the result to the level rules, the guide and the spot's colours. The scene tests step at least
 * one frame after Boot, because the spot picks up the car during a frame. Several then call the
 * trigger handlers by hand, while the finishing test lets the physics world report the contact.
 * ParkAccuracy needs no scene: it feeds poses straight to the static percentage function.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/services/Analytics.hpp"
#include "online/Test.hpp"
#include "tests/levels/ParkingLevelFixture.hpp"

using namespace parking_test;
using engine::Color;
using engine::Quaternion;

namespace {

// The surface takes its alpha of 0.4 from the spot, while the outline keeps the plain colour.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace

TEST_F(ParkingLevel, SpotSizesItselfToTheCarOnce) {
    Boot();
    // Must be fetched before the first frame, after which the renderer returns its own coloured
    // copy.
    const engine::MaterialPtr sharedLine = spot->targetLine->sharedMaterial();
    Step();
    EXPECT_EQ(OutlineColor(), kIncorrect);
    EXPECT_EQ(SurfaceColor(), WithAlpha(kIncorrect, 0.4f));
    EXPECT_EQ(sharedLine->color(), Color::white()) << "the outline colours its own copy of the material";
    ASSERT_TRUE(spot->isCarSetted);
    auto* box = spot->GetComponent<engine::BoxCollider>();
    // The car's half size plus the margin, doubled: 2 * (1 + 0.3) = 2.6 across and 2 * (2 + 0.5) =
    // 5 along.
    EXPECT_NEAR(box->size.x, 2.6f, 1e-5f);
    EXPECT_NEAR(box->size.z, 5.f, 1e-5f);
    EXPECT_FLOAT_EQ(box->size.y, 2.f) << "the height stays";
    EXPECT_NEAR(box->center.x, 0.f, 1e-5f);
    EXPECT_NEAR(box->center.z, 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(box->center.y, 1.f);
    // The line walks round the rectangle, corners 0, 1, 3, 2, and repeats the first point to close
    // it. Taken in index order, the corners would draw two crossing diagonals.
    const std::vector<Vector3> outline{
        {1.3f, 0, 2.5f}, {-1.3f, 0, 2.5f}, {-1.3f, 0, -2.5f}, {1.3f, 0, -2.5f}, {1.3f, 0, 2.5f}};
    ASSERT_EQ(spot->targetLine->positionCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(spot->targetLine->GetPosition(i).x, outline[i].x, 1e-5f) << i;
        EXPECT_NEAR(spot->targetLine->GetPosition(i).z, outline[i].z, 1e-5f) << i;
    }
    EXPECT_NEAR(spot->dimensionsTransform[3]->localPosition.x, -1.3f, 1e-5f);
    EXPECT_NEAR(spot->dimensionsTransform[3]->localPosition.z, -2.5f, 1e-5f);

    // A later car does not resize it.
    car->transform()->Find("Dimensions")->GetChild(0)->localPosition = {5, 0, 5};
    Step();
    EXPECT_NEAR(box->size.x, 2.6f, 1e-5f);
}

TEST_F(ParkingLevel, CarWithoutDimensionsLeavesTheSpotAsItIs) {
    Boot();
    engine::GameObject* dims = car->transform()->Find("Dimensions")->gameObject();
    // The lookup goes by name, so renaming hides the corners. It has to happen before the first
    // Step, since a spot that has been sized is not sized again.
    dims->name = "Other";
    engine::LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("No dimensions"));
    EXPECT_FLOAT_EQ(spot->GetComponent<engine::BoxCollider>()->size.x, 3.4f);
    BodyStaysInSpot();
    EXPECT_FALSE(rules->isParked) << "that car can never be judged parked";
}

TEST_F(ParkingLevel, AllFourCornersInsideParkThreeDoNot) {
    Boot();
    Step();
    BodyStaysInSpot();
    EXPECT_TRUE(rules->isParked);
    // The car hovers 0.1 above the spot and still scores 100, so height does not count.
    EXPECT_FLOAT_EQ(rules->percent, 100.f) << "the car stands exactly on the spot";
    EXPECT_EQ(OutlineColor(), kCorrect);
    EXPECT_EQ(SurfaceColor(), WithAlpha(kCorrect, 0.4f));
    EXPECT_TRUE(guide->activeSelf()) << "the player's car shows the press-to-park guide";

    // One corner sticks out of the spot.
    car->transform()->Find("Dimensions")->GetChild(2)->localPosition = {1.5f, 0, -2};
    // The corner at x = 1.5 is 0.2 outside the fitted box, which ends at 1.3. The starting box,
    // which ended at 1.7, would still have held it.
    BodyStaysInSpot();
    EXPECT_FALSE(rules->isParked);
    EXPECT_EQ(rules->percent, 0.f);
    EXPECT_EQ(OutlineColor(), kIncorrect);
    EXPECT_EQ(SurfaceColor(), WithAlpha(kIncorrect, 0.4f));
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(ParkingLevel, OnlyThePlayersBodyColliderIsJudged) {
    Boot();
    Step();
    // The first try has the right tag but the wrong name, the second the right name but the wrong
    // tag; either mismatch is enough to be ignored.
    body->gameObject()->name = "Bumper";
    BodyStaysInSpot();
    EXPECT_FALSE(rules->isParked);
    body->gameObject()->name = "Body";
    body->gameObject()->tag = "AI";
    BodyStaysInSpot();
    EXPECT_FALSE(rules->isParked);
}

TEST_F(ParkingLevel, LeavingTheSpotClearsTheParkAtOnce) {
    Boot();
    Step();
    BodyStaysInSpot();
    ASSERT_TRUE(guide->activeSelf());
    body->gameObject()->name = "AnyName";  // the exit takes any collider tagged "Player"
    spot->OnTriggerExit(body.get());
    EXPECT_FALSE(rules->isParked);
    EXPECT_EQ(rules->percent, 0.f);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_EQ(OutlineColor(), kIncorrect);
    EXPECT_EQ(SurfaceColor(), WithAlpha(kIncorrect, 0.4f));
}

TEST_F(ParkingLevel, LevelCompletedIsSentOncePerSpot) {
    withServices = true;
    Boot();
    Step();
    // Three visits with two reports each give six chances to send the event.
    for (int visit = 0; visit < 3; ++visit) {
        BodyStaysInSpot();
        BodyStaysInSpot();
        spot->OnTriggerExit(body.get());
    }
    const std::string events = engine::ReadFile(engine::Analytics::EventsPath()).value_or("");
    const std::string sent = R"({"name":"LevelCompleted","params":{"ID":4}})";
    // This check has to come first: with no event at all, find and rfind would both return npos
    // and the comparison below would pass.
    ASSERT_NE(events.find(sent), std::string::npos) << events;
    EXPECT_EQ(events.find(sent), events.rfind(sent)) << events;
    EXPECT_TRUE(spot->analyticsOk);
}

TEST_F(ParkingLevel, ParkedCarStoppedInNeutralFinishesTheLevel) {
    Boot();
    StepSeconds(1.f);
    StopInNeutral();  // the car's body now moves with the physics world, which reports the spot
    Step(3);
    EXPECT_TRUE(rules->finished);
    Step(5);
    EXPECT_FALSE(guide->activeSelf()) << "the spot's later reports keep the guide off the result screen";
    EXPECT_EQ(PlayerProfile::SuccessParks, 1);
    EXPECT_EQ(PrefKeys::PassedLevel.Get(4), 1);
    // Of the 60 seconds on the timer a little more than one has been stepped, so at least 58 are
    // left, and 1000 + 2 * 58 = 1116 is a lower bound.
    EXPECT_GE(PlayerProfile::PlayerCoins, 1000 + 2 * 58);
}

namespace {

struct AccuracyCase {
    const char* what;
    Vector3 car;
    float turn;  // degrees about y, against the spot
    Vector3 spot;
    float expected;
};

}  // namespace

TEST(ParkAccuracy, WorkedValuesAndUndefinedSpots) {
    // The result is the mean of three scores, for x, z and turn. One metre short gives z = 49 / 50
    // = 98, so (100 + 98 + 100) / 3 = 99.33; 51 / 50 = 102 folds back to 98. A turn of 10 degrees
    // scores 90, and one of 180 scores 80. For the overflow case, 50 / 1e-38 exceeds the float
    // range and the result is 0.
    const AccuracyCase cases[] = {
        {"exactly on the spot", {40, 0, 50}, 0, {40, 0, 50}, 100.f},
        {"one metre short", {40, 0, 49}, 0, {40, 0, 50}, 99.3333f},
        {"one metre long folds back", {40, 0, 51}, 0, {40, 0, 50}, 99.3333f},
        {"turned by 10 degrees", {40, 0, 50}, 10, {40, 0, 50}, 96.6667f},
        {"turned round", {40, 0, 50}, 180, {40, 0, 50}, 93.3333f},
        {"spot on x = 0", {0, 0, 50}, 0, {0, 0, 50}, 0.f},
        {"spot on z = 0", {40, 0, 0}, 0, {40, 0, 0}, 0.f},
        {"far past the spot clamps to 100", {40, 0, -500}, 0, {40, 0, 50}, 100.f},
        {"ratio overflows", {40, 0, 50}, 0, {40, 0, 1e-38f}, 0.f},
        {"car position not a number", {NAN, 0, 50}, 0, {40, 0, 50}, 0.f},
    };
    for (const auto& c : cases) {
        const float got =
            ParkingTarget::PercentOf(c.car, Quaternion::Euler(0, c.turn, 0), c.spot, Quaternion::identity());
        EXPECT_NEAR(got, c.expected, 0.001f) << c.what;
        // Stricter than the line above, whose tolerance would let 100.0005 through.
        EXPECT_TRUE(std::isfinite(got) && got >= 0.f && got <= 100.f) << c.what;
    }
}

TEST_F(ParkingLevel, GetPercentJudgesTheCarAgainstTheSpot) {
    Boot();
    EXPECT_EQ(spot->GetPercent(), 0.f) << "no car yet";
    Step();
    // Both errors at once: z scores 98 and the turn 90, which makes 288 / 3 = 96.
    car->transform()->SetPositionAndRotation({40, 0, 49}, Quaternion::Euler(0, 10, 0));
    EXPECT_NEAR(spot->GetPercent(), (90.f + 98.f + 100.f) / 3.f, 0.001f);
}
