/*
 * Runs the town's traffic for up to ten minutes of game time and checks where the cars are, how
 * they treat the lights and that they touch nobody. OpenTestDrive sets the preferences, opens the
 * city and picks out the player's car and the traffic starter, which the tests then read frame by
 * frame. The starter keeps a fixed pool, and Placed gives just the cars of it that are active at
 * the moment. Distances ignore height, and the last test checks the lane graph itself, without
 * driving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Random.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/traffic/TrafficCar.hpp"
#include "engine/traffic/TrafficIntersection.hpp"
#include "engine/traffic/TrafficLight.hpp"
#include "engine/traffic/TrafficWaypoints.hpp"
#include "engine/vehicle/CarController.hpp"
#include "garage/PlateHandler.hpp"
#include "garage/RandomizeColor.hpp"
#include "levels/ModeManager.hpp"
#include "online/TrafficStarterAdditions.hpp"
#include "scenes/CityTraffic.hpp"
#include "tests/levels/LevelSceneSupport.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Counts the cars (the player's included) that a traffic car touches.
struct Bumps : Behaviour {
    ENGINE_COMPONENT(Bumps)
    int cars = 0;
    std::string last;
    void OnCollisionEnter(const Collision& c) override {
        // Layer 9 is that of the traffic cars and 8 that of the player's, so touching the road or
        // a wall does not count. When two traffic cars touch, each of them can count it.
        if (c.gameObject && (c.gameObject->layer == 8 || c.gameObject->layer == 9)) {
            ++cars;
            last = c.gameObject->name;
        }
    }
};

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance from the car to the stretch of lane between the first two waypoints of its route, which
// must therefore have at least two. The car is projected on the stretch and t is held between 0
// and 1. With a at (0, 0), b at (10, 0) and the car at (4, 3), t is 40 / 100 = 0.4 and the result
// is 3; at (12, 0), past the end, t stays 1 and the result is 2. Two waypoints in one place give t
// = 0, the distance to that point.
float OffLane(const TrafficWaypoints& g, const TrafficCar& car) {
    const Vector3 p = car.transform()->position();
    const Vector3 a = g.waypoints[static_cast<size_t>(car.route[0])].position;
    const Vector3 b = g.waypoints[static_cast<size_t>(car.route[1])].position;
    const Vector3 ab = b - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2, 0.f, 1.f) : 0.f;
    return Flat(p, a + ab * t);
}

class CityTraffic : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        PrefKeys::PassedLevel.Set(0, 1);
        // The traffic draws on random numbers, so a fixed seed gives each test the same sequence
        // from run to run.
        Random::InitState(7);
    }
    void TearDown() override {
        // The table of which layers collide is shared by the whole process, so it is put back
        // before the next test.
        Physics::ResetLayerCollisions();
        LevelSceneTest::TearDown();
    }
    // A test drive of car 0 that does not end while a test watches the traffic.
    void OpenTestDrive() {
        // The preferences have to be in place before the scene opens, since they choose what kind
        // of drive it starts.
        PrefKeys::IsTestCar.Set(0);
        PrefKeys::IsOffline.Set();
        Open("BigCity");
        engine_->StepFrames(1, kFrame);
        auto* modes = FindObjectOfType<ModeManager>();
        // A million seconds is more than eleven days, far beyond the ten minutes of the longest
        // test.
        modes->timerLimit = 1e6f;
        player_ = modes->newUserCar.get();
        starter_ = FindObjectOfType<TrafficStarterAdditions>();
        ASSERT_TRUE(player_ && starter_);
    }
    std::vector<GameObject*> Placed() const {
        std::vector<GameObject*> out;
        for (const auto& c : starter_->poolCars())
            if (c && c->activeSelf()) out.push_back(c.get());
        return out;
    }
    // With no car placed the result is 1e9, so a large value alone does not show that there is any
    // traffic.
    float NearestTo(Vector3 p) const {
        float best = 1e9f;
        for (GameObject* car : Placed()) best = std::min(best, Flat(car->transform()->position(), p));
        return best;
    }

    Ref<GameObject> player_;
    TrafficStarterAdditions* starter_ = nullptr;
};

}  // namespace

TEST_F(CityTraffic, TheTestDriveStartsFifteenCarsAroundTheTestCarClearOfItAtFirst) {
    OpenTestDrive();
    ASSERT_TRUE(starter_->running());
    EXPECT_FALSE(starter_->isMultiplayerMode);
    EXPECT_EQ(starter_->runPool(), starter_->singleplayerVehiclePool);
    EXPECT_EQ(starter_->trafficCars(), 15);
    EXPECT_EQ(starter_->poolCars().size(), 15u);
    EXPECT_EQ(starter_->player.get(), player_->transform());
    ASSERT_EQ(starter_->centres().size(), 1u);
    EXPECT_EQ(starter_->centres()[0].get(), player_->transform());
    // The distances in use are those of the run, 80 to add and 80 to remove. The starter's own
    // fields hold 40 and 50 and are checked separately, so the two pairs must not be confused.
    EXPECT_FLOAT_EQ(starter_->run().add, 80.f);
    EXPECT_FLOAT_EQ(starter_->run().remove, 80.f);
    EXPECT_FLOAT_EQ(starter_->addDistance, 40.f) << "the starter's own distances are set at its start";
    EXPECT_FLOAT_EQ(starter_->removeDistance, 50.f);
    EXPECT_GT(NearestTo(player_->transform()->position()), 70.f) << "nothing stands near the test car at first";

    const TrafficWaypoints& graph = *starter_->waypoints;
    const Vector3 at = player_->transform()->position();
    int disabled = 0;
    for (const TrafficWaypoint& w : graph.waypoints) {
        // Waypoints within 50 of the car must be off at the start, which keeps new cars away from
        // it. Ones farther out are not checked here.
        if (Flat(w.position, at) <= 50.f) {
            EXPECT_FALSE(w.enabled);
        }
        disabled += !w.enabled;
    }
    EXPECT_GT(disabled, 0);
    // Slightly more than 5 s, so that the moment at which the waypoints come back has passed.
    engine_->StepSeconds(5.1f, kFrame);
    EXPECT_EQ(graph.enabledCount(), static_cast<int>(graph.waypoints.size())) << "back after 5 s";
    EXPECT_EQ(Placed().size(), 15u);
    std::set<std::tuple<float, float, float>> paints;
    for (GameObject* car : Placed()) {
        const auto* body = car->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
        const Color paint = body->sharedMaterial()->color();
        paints.insert({paint.r, paint.g, paint.b});
        // The extra 15 allows for cars that have driven on since they were last checked against
        // the limit of 80.
        EXPECT_LE(Flat(car->transform()->position(), at), 80.f + 15.f) << car->name;
        EXPECT_EQ(car->layer, 9);
        EXPECT_TRUE(car->GetComponent<RandomizeColor>());
        const auto* plates = car->GetComponent<PlateHandler>();
        ASSERT_TRUE(plates && plates->IsAI);
        for (const auto& text : plates->Texts)
            EXPECT_NE(std::find(plates->names.begin(), plates->names.end(), text->text), plates->names.end())
                << "a first name on every plate";
    }
    EXPECT_GT(paints.size(), 2u) << "each car its own random colour";
    EXPECT_EQ(starter_->InspectState(), "traffic 15 of 15 cars");
}

TEST_F(CityTraffic, AnOfflineStartCentresOnThePlayersCarWhateverItIsHanded) {
    OpenTestDrive();
    // This place is handed in as the centre, and the start must ignore it. The second start also
    // replaces the first one's 15 cars with 6 instead of adding to them.
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->transform()->SetPosition({150.f, 0.f, 125.f});
    starter_->InitTrafficNow(6, elsewhere->transform());
    ASSERT_EQ(starter_->centres().size(), 1u);
    EXPECT_EQ(starter_->centres()[0].get(), player_->transform());
    EXPECT_EQ(starter_->trafficCars(), 6);
    EXPECT_GT(NearestTo(player_->transform()->position()), 70.f);
}

// Ten minutes of game time around a car that stands in its street: the cars keep to their lanes,
// enter a junction with lights only at green or yellow, wait at red and go on at green, touch
// nobody, and the pool keeps its fifteen cars.
TEST_F(CityTraffic, OverTenMinutesCarsKeepToTheirLanesObeyTheLightsAndTouchNobody) {
    OpenTestDrive();
    player_->GetComponent<CarController>()->SetCanControl(false);
    // The counters are added before the objects are counted. They are components, not objects, so
    // they do not change the total that is compared at the end.
    for (const auto& c : starter_->poolCars()) c->AddComponent<Bumps>();
    const TrafficWaypoints& graph = *starter_->waypoints;
    int objectsAtStart = 0;
    ForEachLoadedObject([&](GameObject*) { ++objectsAtStart; });

    std::map<ObjectId, int> claimed;  // last claimed movement of each car
    int enteredAtLights = 0, waitedAtRed = 0, enteredOnRed = 0;
    float worstOffLane = 0.f, longestStand = 0.f;
    std::map<ObjectId, bool> waiting;
    // 60 frames a second for 600 seconds makes 36,000 frames.
    for (int frame = 0; frame < 60 * 600; ++frame) {
        engine_->Step(kFrame);
        ASSERT_EQ(starter_->poolCars().size(), 15u);
        for (GameObject* car : Placed()) {
            const auto* d = car->GetComponent<TrafficCar>();
            // A parked car is not driving a route, so it has no lane to be measured against.
            if (d->state == TrafficCarState::Parked) continue;
            worstOffLane = std::max(worstOffLane, OffLane(graph, *d));
            longestStand = std::max(longestStand, d->stuckSeconds);
            // A wait is counted when it begins, not in each frame: a car that stands at red for
            // 200 frames adds one. A car not seen before starts as not waiting, because the map
            // creates a false for it.
            const bool wasWaiting = waiting[car->id()];
            waiting[car->id()] = d->state == TrafficCarState::WaitingAtLight;
            if (!wasWaiting && waiting[car->id()]) ++waitedAtRed;
            int& last = claimed[car->id()];
            // An entry is counted in the frame in which the claim changes to another movement. The
            // values -1, 5, 5, -1, 5 count as two entries, since the -1 between them is remembered
            // as well.
            if (d->claimedMovement >= 0 && d->claimedMovement != last) {
                const TrafficMovement& m = graph.movements[static_cast<size_t>(d->claimedMovement)];
                // Not every junction has lights. An entry without one is passed over, so
                // enteredAtLights covers only the ones where a colour can be checked.
                if (const TrafficLight* light = graph.waypoints[static_cast<size_t>(m.entry)].light.get()) {
                    ++enteredAtLights;
                    enteredOnRed += light->color() == TrafficLightColor::Red;
                }
            }
            last = d->claimedMovement;
        }
    }
    int bumps = 0;
    std::string what;
    for (const auto& c : starter_->poolCars()) {
        bumps += c->GetComponent<Bumps>()->cars;
        if (c->GetComponent<Bumps>()->cars) what += c->name + " hit " + c->GetComponent<Bumps>()->last + "; ";
    }
    EXPECT_EQ(bumps, 0) << what;
    EXPECT_LT(worstOffLane, 1.5f);
    // These minimums keep the zero below from passing on an empty street: there must have been
    // entries and waits to judge.
    EXPECT_GT(enteredAtLights, 20);
    EXPECT_GT(waitedAtRed, 10);
    EXPECT_EQ(enteredOnRed, 0);
    EXPECT_LT(longestStand, 25.f) << "nobody stays blocked";
    int objectsAtEnd = 0;
    ForEachLoadedObject([&](GameObject*) { ++objectsAtEnd; });
    EXPECT_EQ(objectsAtEnd, objectsAtStart) << "the pool makes no new cars";
}

TEST_F(CityTraffic, CarsLeftBehindThePlayerGoAndNewOnesComeAroundWhereItIsNow) {
    OpenTestDrive();
    engine_->StepSeconds(6.f, kFrame);
    const Vector3 before = player_->transform()->position();
    // Far across the town, as a long drive would take it: the far end of a street in another corner.
    Vector3 now;
    // Takes the corner farthest from where the car stands, so the test does not depend on where
    // the drive began.
    for (Vector3 corner :
         {Vector3{150, 0.6f, 125}, Vector3{-150, 0.6f, 125}, Vector3{150, 0.6f, -125}, Vector3{-150, 0.6f, -125}})
        if (Flat(before, corner) > Flat(before, now)) now = corner;
    ASSERT_GT(Flat(before, now), 200.f);
    player_->transform()->SetPosition(now);
    // The cars left behind must go within 0.3 s. The allowance of 1 covers what a car drives
    // between two distance checks.
    engine_->StepSeconds(0.3f, kFrame);
    for (GameObject* car : Placed()) EXPECT_LE(Flat(car->transform()->position(), now), 80.f + 1.f) << car->name;
    engine_->StepSeconds(10.f, kFrame);
    // New cars need free places around the new spot, so 12 of the 15 are enough after ten seconds.
    // The pool itself must still hold all 15.
    EXPECT_GE(Placed().size(), 12u);
    for (GameObject* car : Placed()) EXPECT_LE(Flat(car->transform()->position(), now), 80.f + 1.f) << car->name;
    EXPECT_EQ(starter_->poolCars().size(), 15u);
}

// A career level whose file asks for traffic: the cars go round the road outside the yard's walls.
TEST_F(CityTraffic, ACareerLevelWithTrafficHasItsCarsOnTheRoadRoundTheYard) {
    LevelLoaderDataJson d;
    d.timer = 300.f;
    d.isHaveTraffic = true;
    d.TrafficCars = 6;
    d.startPosition = {12, 0.6f, 10};
    // The level file has to be written before the level is opened, since the traffic is asked for
    // in it.
    WriteLevel(3, d);
    OpenOffline(3, "Harbour");
    auto* starter = FindObjectOfType<TrafficStarterAdditions>(true);
    ASSERT_TRUE(starter && starter->running());
    engine_->StepSeconds(20.f, kFrame);
    int placed = 0;
    for (const auto& c : starter->poolCars()) {
        if (!c->activeSelf()) continue;
        ++placed;
        const Vector3 p = c->transform()->position();
        // The yard is taken as x from -20 to 50 and z from -15 to 70, with the start at (12, 10)
        // inside it. Being beyond one side is enough to be outside.
        EXPECT_TRUE(p.x < -20.f || p.x > 50.f || p.z < -15.f || p.z > 70.f) << c->name << " outside the yard";
        EXPECT_NE(c->GetComponent<TrafficCar>()->state, TrafficCarState::Lost) << c->name;
    }
    EXPECT_EQ(placed, 6);
}

TEST_F(CityTraffic, TheMiddleOfTownHasLightsAndEveryJunctionKnowsWhichWaysCross) {
    MakeEngine();
    Open("BigCity");
    const TrafficWaypoints* graph = FindObjectOfType<TrafficWaypoints>();
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->junctions.size(), 64u);
    const auto signals = FindObjectsOfType<TrafficIntersection>();
    EXPECT_EQ(signals.size(), 16u);
    for (TrafficIntersection* j : signals) EXPECT_EQ(j->lights.size(), 4u) << j->gameObject()->name;

    // The junction at (-25, -25): movements by the way they come in and their turn.
    int junction = -1;
    // Any movement whose entry lies within 15 of the junction's centre gives its index; the search
    // stops at the first.
    for (size_t i = 0; i < graph->movements.size() && junction < 0; ++i) {
        const Vector3 e = graph->waypoints[static_cast<size_t>(graph->movements[i].entry)].position;
        if (Flat(e, {-25.f, 0.f, -25.f}) < 15.f) junction = graph->movements[i].junction;
    }
    ASSERT_GE(junction, 0);
    // Finds a movement by the side the car comes from, not the way it is heading, and by its turn:
    // -1 left, 0 straight, 1 right. The dot product above 0.9 accepts an entry within about 26
    // degrees of that side. Returns -1 when there is none.
    auto find = [&](Vector3 towards, int turn) {
        for (size_t i = 0; i < graph->movements.size(); ++i) {
            const TrafficMovement& m = graph->movements[i];
            if (m.junction != junction || m.turn != turn) continue;
            const Vector3 e = graph->waypoints[static_cast<size_t>(m.entry)].position - Vector3{-25.f, 0.f, -25.f};
            if (Vector3::Dot(e.normalized(), towards) > 0.9f) return static_cast<int>(i);
        }
        return -1;
    };
    const Vector3 south{0, 0, -1}, north{0, 0, 1}, west{-1, 0, 0};
    const int fromSouthStraight = find(south, 0), fromNorthStraight = find(north, 0), fromWestStraight = find(west, 0);
    const int fromSouthLeft = find(south, -1), fromSouthRight = find(south, 1), fromNorthRight = find(north, 1);
    // The indices are used to look up movements below, so a -1 must stop the test here.
    for (int m :
         {fromSouthStraight, fromNorthStraight, fromWestStraight, fromSouthLeft, fromSouthRight, fromNorthRight})
        ASSERT_GE(m, 0);
    auto conflict = [&](int a, int b) {
        const auto& c = graph->movements[static_cast<size_t>(a)].conflicts;
        return std::find(c.begin(), c.end(), b) != c.end();
    };
    // A car from the south heads north. Its left turn goes west across the cars coming from the
    // north, and its right turn goes east into the lane where a car from the west drives straight
    // on. Two ways out of one approach do not count as crossing.
    struct Case {
        const char* what;
        int a, b;
        bool crosses;
    } cases[] = {
        {"straight across straight", fromSouthStraight, fromWestStraight, true},
        {"opposite straights", fromSouthStraight, fromNorthStraight, false},
        {"left turn against oncoming", fromSouthLeft, fromNorthStraight, true},
        {"opposite right turns", fromSouthRight, fromNorthRight, false},
        {"right turn into the lane a straight goes on", fromSouthRight, fromWestStraight, true},
        {"one approach", fromSouthStraight, fromSouthLeft, false},
    };
    for (const Case& c : cases) {
        // Each movement keeps its own list of conflicts, so both directions are looked up: a pair
        // listed on one side only would let one of the two cars drive into the other's way.
        EXPECT_EQ(conflict(c.a, c.b), c.crosses) << c.what;
        EXPECT_EQ(conflict(c.b, c.a), c.crosses) << c.what;
    }
}
