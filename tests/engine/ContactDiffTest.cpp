#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/ContactDiff.hpp"

using namespace engine;
using engine::detail::ColliderPair;
using engine::detail::ContactDiff;

namespace {

ObjectId Id(uint32_t i) { return ObjectId{i, 1}; }
ColliderPair P(uint32_t x, uint32_t y) { return ColliderPair::Of(Id(x), Id(y)); }
auto Never = [](ColliderPair) { return false; };

std::vector<ColliderPair> V(std::span<const ColliderPair> s) { return {s.begin(), s.end()}; }

TEST(ContactDiff, OverlapsEnterStayAndExitInTheOrderTheyEntered) {
    ContactDiff d;
    // Seen in the order 5-6, 1-2 (twice): enters and stays follow the first sighting, not the ids.
    d.SeeOverlap(P(6, 5));
    d.SeeOverlap(P(1, 2));
    d.SeeOverlap(P(2, 1));
    auto c = d.EndStep(Never);
    EXPECT_EQ(V(c.entered), (std::vector{P(5, 6), P(1, 2)}));
    EXPECT_EQ(V(c.staying), (std::vector{P(5, 6), P(1, 2)}));
    EXPECT_TRUE(c.exited.empty());

    d.SeeOverlap(P(1, 2));
    d.SeeOverlap(P(5, 6));
    d.SeeOverlap(P(3, 4));
    c = d.EndStep(Never);
    EXPECT_EQ(V(c.entered), std::vector{P(3, 4)});
    EXPECT_EQ(V(c.staying), (std::vector{P(1, 2), P(5, 6), P(3, 4)}));
    EXPECT_TRUE(d.Overlapping(P(3, 4)));

    // All end at once: exits come in the order of entry.
    c = d.EndStep(Never);
    EXPECT_EQ(V(c.exited), (std::vector{P(5, 6), P(1, 2), P(3, 4)}));
    EXPECT_TRUE(c.staying.empty());
    EXPECT_FALSE(d.Overlapping(P(1, 2)));
}

TEST(ContactDiff, TouchBeginsOnceWithItsPointsAndEndsWhenNoLongerSeen) {
    ContactDiff d;
    d.SeeTouch(P(1, 2), 10);
    d.SeeTouch(P(3, 4), 11);
    d.SeeTouch(P(2, 1), 12);
    auto c = d.EndStep(Never);
    ASSERT_EQ(c.began.size(), 2u);
    EXPECT_EQ(c.began[0].pair, P(1, 2));
    EXPECT_EQ(std::vector<uint32_t>(c.began[0].points.begin(), c.began[0].points.end()),
              (std::vector<uint32_t>{10, 12}));
    EXPECT_EQ(c.began[1].pair, P(3, 4));
    EXPECT_TRUE(d.Touching(P(1, 2)));

    d.SeeTouch(P(1, 2), 0);
    c = d.EndStep(Never);
    EXPECT_TRUE(c.began.empty());  // still touching: no second begin
    EXPECT_FALSE(d.Touching(P(3, 4)));

    c = d.EndStep(Never);
    EXPECT_FALSE(d.Touching(P(1, 2)));
    d.SeeTouch(P(1, 2), 0);
    EXPECT_EQ(d.EndStep(Never).began.size(), 1u);  // touching again is a new begin
}

TEST(ContactDiff, UncheckedTouchesOfSleepingPairsGoOnTouching) {
    ContactDiff d;
    d.SeeTouch(P(1, 2), 0);
    d.SeeTouch(P(3, 4), 1);
    d.EndStep(Never);
    // Neither pair is seen; 1-2 sleeps, so the step did not look at it.
    auto asleep = [](ColliderPair p) { return p == P(1, 2); };
    d.EndStep(asleep);
    EXPECT_TRUE(d.Touching(P(1, 2)));
    EXPECT_FALSE(d.Touching(P(3, 4)));
    // Woken and seen again, it has not begun anew.
    d.SeeTouch(P(1, 2), 0);
    EXPECT_TRUE(d.EndStep(Never).began.empty());
}

TEST(ContactDiff, ForgettingAColliderEndsItsPairsWithoutLaterEvents) {
    ContactDiff d;
    d.SeeOverlap(P(1, 9));
    d.SeeOverlap(P(1, 3));
    d.EndStep(Never);
    d.SeeOverlap(P(1, 2));
    d.SeeOverlap(P(1, 9));
    d.SeeOverlap(P(1, 3));
    d.SeeTouch(P(1, 5), 0);
    d.SeeTouch(P(6, 7), 1);
    d.EndStep(Never);

    std::span<const ObjectId> others = d.Forget(Id(1));
    EXPECT_EQ(std::vector<ObjectId>(others.begin(), others.end()), (std::vector{Id(9), Id(3), Id(2)}));  // entry order
    EXPECT_FALSE(d.Overlapping(P(1, 9)));
    EXPECT_FALSE(d.Touching(P(1, 5)));
    EXPECT_TRUE(d.Touching(P(6, 7)));

    // Back in the same frame (re-enabled) and seen: it enters and begins touching again; the
    // forgotten touch is not carried even while asleep.
    d.SeeOverlap(P(1, 9));
    d.SeeTouch(P(5, 1), 0);
    auto c = d.EndStep([](ColliderPair) { return true; });
    EXPECT_EQ(V(c.entered), std::vector{P(1, 9)});
    EXPECT_TRUE(c.exited.empty());
    ASSERT_EQ(c.began.size(), 1u);
    EXPECT_EQ(c.began[0].pair, P(1, 5));
    EXPECT_TRUE(d.Touching(P(6, 7)));
    EXPECT_EQ(d.touchCount(), 2u);
}

}  // namespace
