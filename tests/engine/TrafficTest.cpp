/*
 * Runs simulated traffic on a small crossing and checks lights, queues, right of way and the car
 * pool. BuildCrossing lays out the ground and the waypoint graph, with or without signals; the
 * fixture's Start then places cars at chosen points and hands them to TrafficStarter. Time
 * advances in fixed steps from a fixed random seed, and the tests read positions, states and
 * contact counts after a given number of seconds. Many of the limits follow from three distances:
 * the stop line at -12 m, the far side at 13 m and a half car length of 2.1 m.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/traffic/TrafficCar.hpp"
#include "engine/traffic/TrafficIntersection.hpp"
#include "engine/traffic/TrafficLight.hpp"
#include "engine/traffic/TrafficStarter.hpp"
#include "engine/traffic/TrafficWaypoints.hpp"
#include "engine/vehicle/CarController.hpp"

using namespace engine;

namespace {

constexpr float dt = 1.f / 60.f;
constexpr int kTrafficLayer = 9;
using Lamp = TrafficLightColor;

// Counts the cars a car touches.
struct Bumps : Behaviour {
    ENGINE_COMPONENT(Bumps)
    int cars = 0;
    // Wheels or body touching the ground must not count, so the layer of the other object decides.
    // A car's root and body are both on the traffic layer.
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject && c.gameObject->layer == kTrafficLayer) ++cars;
    }
};

GameObject* CarTemplate() {
    GameObject* car = GameObject::CreateTemplate("Car");
    car->layer = kTrafficLayer;
    car->AddComponent<Rigidbody>()->SetMass(1200);
    GameObject* body = GameObject::Create("Body", car->transform());
    body->layer = kTrafficLayer;
    auto* box = body->AddComponent<BoxCollider>();
    box->center = {0, 0.7f, 0};
    // The length of 4.2 m is where the 2.1f in the tests comes from: a car's centre plus 2.1 is
    // its front. Change them together.
    box->size = {1.8f, 0.8f, 4.2f};
    auto* cc = car->AddComponent<CarController>();
    // The force is written as 12 times the mass set above, which allows a braking of 12 m/s². A
    // new mass has to be changed in both places.
    cc->brakeForce = 12.f * 1200.f;
    cc->externalController = true;
    car->AddComponent<TrafficCar>();
    car->AddComponent<Bumps>();
    return car;
}

TrafficLight* Light(Transform* parent, const char* name, int group) {
    GameObject* go = GameObject::Create(name, parent);
    auto* light = go->AddComponent<TrafficLight>();
    light->group = group;
    light->greenLight = GameObject::Create("Green", go->transform());
    light->yellowLight = GameObject::Create("Yellow", go->transform());
    light->redLight = GameObject::Create("Red", go->transform());
    return light;
}

// Two one-way streets that cross at the origin: west to east along z = 0 and south to north along
// x = 0, each with a stop line 12 m before the middle. Cars appear only where a test lets them.
struct Crossing {
    Ref<TrafficWaypoints> graph;
    Ref<TrafficIntersection> signals;
    int west[3] = {}, south[3] = {};  // spawn points at 100, 60 and 40 m before the middle
    int westEntry = 0, southEntry = 0;
};

Crossing BuildCrossing(bool withLights) {
    Crossing c;
    GameObject* ground = GameObject::Create("Ground");
    // The ground box is 1 m high, so its centre at -0.5 puts the surface at y = 0. It reaches 200
    // m each way and so carries the last waypoints at 190 m.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    auto* g = GameObject::Create("Waypoints")->AddComponent<TrafficWaypoints>();
    c.graph = g;
    TrafficIntersection* signals = nullptr;
    TrafficLight *westLight = nullptr, *southLight = nullptr;
    if (withLights) {
        signals = GameObject::Create("Junction")->AddComponent<TrafficIntersection>();
        // South is in group 0 and so is green first; west in group 1 starts red. Tests also rely
        // on the order in lights, where index 1 is west.
        southLight = Light(signals->transform(), "S", 0);
        westLight = Light(signals->transform(), "W", 1);
        signals->lights = {southLight, westLight};
        c.signals = signals;
    }
    // Without lights this passes null, and the junction then works by giving way.
    const int j = g->AddJunction(signals);
    // Lays one street along dir: three linked points on the way in, the stop line, and two linked
    // points after the junction. For west, dir is +x, so the points lie at x = -100, -60, -40,
    // -12, 13 and 190.
    auto street = [&](Vector3 dir, int(&spawns)[3], int& entry, TrafficLight* light) {
        int prev = -1;
        for (int i = 0; i < 3; ++i) {
            const float at = i == 0 ? 100.f : i == 1 ? 60.f : 40.f;
            spawns[i] = g->Add(-dir * at);
            if (prev >= 0) g->Link(prev, spawns[i]);
            prev = spawns[i];
        }
        entry = g->Add(-dir * 12.f);
        g->Link(prev, entry);
        const int across = g->Add(dir * 13.f);
        const int beyond = g->Add(dir * 190.f);
        g->Link(across, beyond);
        // The stop line is not linked to the far side directly; the approach names the way across,
        // so a car can pass from one to the other through the junction's rules alone.
        g->AddApproach(j, entry, light, {{across}});
    };
    street({1, 0, 0}, c.west, c.westEntry, westLight);
    street({0, 0, 1}, c.south, c.southEntry, southLight);
    // Called after both streets are complete, since it works on the finished graph.
    g->Prepare();
    return c;
}

class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetLayerCollisions();
        // A fixed seed and reset layer rules make each run start from the same state, whatever ran
        // before.
        Random::InitState(3);
        engine_ = std::make_unique<Engine>(std::vector<SceneInfo>{{"Roads", nullptr}});
        engine_->Boot(0);
        pool_ = std::make_shared<TrafficVehiclePool>();
        pool_->cars.emplace_back(CarTemplate());
        centre_ = GameObject::Create("Centre")->transform();
        starter_ = GameObject::Create("Traffic")->AddComponent<TrafficStarter>();
        starter_->spawnMinDistance = 0.f;
    }
    // Cars appear only at these points.
    void Start(const Crossing& c, std::initializer_list<int> spawnAt, int cars, float lightsGreen = 10.f) {
        // The flags are up just during StartTraffic, which places the cars, and are taken down
        // again below, so that these points do not feed in more cars later in the test.
        for (int w : spawnAt) c.graph->waypoints[static_cast<size_t>(w)].spawn = true;
        starter_->waypoints = c.graph;
        // The last two numbers are the green and the yellow time in seconds; the 1 before them is
        // the volume.
        starter_->StartTraffic({centre_.get()}, cars, pool_, 200.f, 200.f, 1.f, lightsGreen, 3.f);
        for (int w : spawnAt) c.graph->waypoints[static_cast<size_t>(w)].spawn = false;
    }
    std::vector<GameObject*> Cars() const {
        // The pool also holds cars that are not on the road. Those are inactive and left out here.
        std::vector<GameObject*> out;
        for (const auto& c : starter_->poolCars())
            if (c && c->activeSelf()) out.push_back(c.get());
        return out;
    }
    int BumpCount() const {
        int n = 0;
        // Includes inactive cars, so a contact is not forgotten when its car goes back to the
        // pool.
        for (const auto& c : starter_->poolCars()) n += c->GetComponent<Bumps>()->cars;
        return n;
    }
    void Seconds(float s) { engine_->StepSeconds(s, dt); }

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<TrafficVehiclePool> pool_;
    Ref<Transform> centre_;
    // A plain pointer into the engine's scene, valid until engine_ is reset.
    TrafficStarter* starter_ = nullptr;
};

}  // namespace

TEST(TrafficLights, AJunctionsGroupsTakeTurnsAtGreenYellowAndRed) {
    TrafficIntersection j;
    j.groups = 2;
    j.allRedSeconds = 1.f;
    // One turn lasts 10 s green, 3 s yellow and 1 s with all red, so 14 s, and two groups make a
    // cycle of 28 s. At 24.5 s group 1 is 10.5 s into its turn and yellow; at 27.5 s both are red.
    // The last case is 100 full cycles plus 11 s, which equals 11 s: yellow for group 0.
    struct Case {
        double t;
        Lamp group0, group1;
    } cases[] = {
        {0.0, Lamp::Green, Lamp::Red},   {9.9, Lamp::Green, Lamp::Red},
        {10.0, Lamp::Yellow, Lamp::Red}, {12.9, Lamp::Yellow, Lamp::Red},
        {13.5, Lamp::Red, Lamp::Red},    {14.0, Lamp::Red, Lamp::Green},
        {24.5, Lamp::Red, Lamp::Yellow}, {27.5, Lamp::Red, Lamp::Red},
        {28.0, Lamp::Green, Lamp::Red},  {28.0 * 100 + 11, Lamp::Yellow, Lamp::Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(j.ColorAt(0, c.t, 10.f, 3.f), c.group0);
        EXPECT_EQ(j.ColorAt(1, c.t, 10.f, 3.f), c.group1);
    }
}

TEST_F(TrafficTest, ALightShowsOneLampAndTheJunctionSwitchesOnlyWhileTheTrafficRuns) {
    Crossing c = BuildCrossing(true);
    TrafficLight* west = c.signals->lights[1].get();
    west->SetColor(Lamp::Yellow);
    EXPECT_FALSE(west->greenLight->activeSelf());
    EXPECT_TRUE(west->yellowLight->activeSelf());
    EXPECT_FALSE(west->redLight->activeSelf());
    EXPECT_EQ(west->color(), Lamp::Yellow);
    // The colour is read back from the lamps that are lit. With the yellow one off none is, and
    // the answer must be the one that makes cars stop.
    west->yellowLight->SetActive(false);
    EXPECT_EQ(west->color(), Lamp::Red) << "a dark light holds cars as a red one";

    Seconds(5.f);
    EXPECT_EQ(west->color(), Lamp::Red) << "no traffic runs: nothing switches it";
    // Starts the traffic with no cars at all, which is enough to make the signals run.
    Start(c, {}, 0);
    EXPECT_EQ(west->color(), Lamp::Red);
    EXPECT_EQ(c.signals->lights[0]->color(), Lamp::Green);
    // West's turn begins at 14 s, so half a second later it is green and south is red.
    Seconds(14.5f);
    EXPECT_EQ(west->color(), Lamp::Green);
    EXPECT_EQ(c.signals->lights[0]->color(), Lamp::Red);
}

TEST_F(TrafficTest, CarsQueueAtARedLineWithoutTouchingAndDriveOnAtGreen) {
    Crossing c = BuildCrossing(true);
    // West's light is red for the first 14 s; two cars come along the street.
    Start(c, {c.west[1], c.west[2]}, 2);
    ASSERT_EQ(Cars().size(), 2u);
    Seconds(12.f);
    // The west street runs along x, so the line is at x = -12 and larger values are further on.
    const float line = c.graph->waypoints[static_cast<size_t>(c.westEntry)].position.x;
    for (GameObject* car : Cars()) {
        // Compares the front of the car with the line and allows 0.3 m of overshoot.
        EXPECT_LT(car->transform()->position().x + 2.1f, line + 0.3f) << car->name << " stays behind the line";
        EXPECT_LT(car->GetComponent<CarController>()->speed, 1.f);
    }
    const auto xs = [&] {
        std::vector<float> v;
        for (GameObject* car : Cars()) v.push_back(car->transform()->position().x);
        std::sort(v.begin(), v.end());
        return v;
    }();
    // Positions are centres, so one car length is taken off: more than 1 m must remain between the
    // bumpers.
    EXPECT_GT(xs[1] - xs[0], 4.2f + 1.f) << "the second keeps a gap to the first";
    // The order of Cars() says nothing about the order on the road, and the second car may just be
    // following, so either of them may be the one waiting at the light.
    EXPECT_EQ(Cars().front()->GetComponent<TrafficCar>()->state == TrafficCarState::WaitingAtLight ||
                  Cars().back()->GetComponent<TrafficCar>()->state == TrafficCarState::WaitingAtLight,
              true);

    // Brings the clock to 26 s; west has had its whole green from 14 to 24 s by then.
    Seconds(14.f);  // green from 14 s
    for (GameObject* car : Cars()) EXPECT_GT(car->transform()->position().x, 13.f) << car->name << " has crossed";
    EXPECT_EQ(BumpCount(), 0);
}

TEST_F(TrafficTest, TheLightTurningYellowStopsTheCarThatCanStillStop) {
    Crossing c = BuildCrossing(true);
    // South's light: green for 4 s, yellow to 7 s, red until 16 s. The near car crosses at green;
    // the far one reaches the line while it is yellow or red and waits for the next green.
    Start(c, {c.south[0], c.south[2]}, 2, 4.f);
    ASSERT_EQ(Cars().size(), 2u);
    GameObject *nearCar = Cars()[0], *farCar = Cars()[1];
    // The street runs toward larger z, so the car with the larger z is the nearer one. It started
    // at -40 and the other at -100.
    if (nearCar->transform()->position().z < farCar->transform()->position().z) std::swap(nearCar, farCar);
    Seconds(9.f);
    EXPECT_GT(nearCar->transform()->position().z, 13.f);
    EXPECT_LT(farCar->transform()->position().z + 2.1f, -12.f + 0.3f);
    // The clock is at 13 s, still red for south. The speed is checked here and not at 9 s, to give
    // the far car time to come to rest.
    Seconds(4.f);
    EXPECT_LT(farCar->GetComponent<CarController>()->speed, 1.f);
    EXPECT_EQ(farCar->GetComponent<TrafficCar>()->state, TrafficCarState::WaitingAtLight);
    // At 22 s south has been green again since 16 s, which leaves 6 s to pull away and cross.
    Seconds(9.f);
    EXPECT_GT(farCar->transform()->position().z, 13.f);
}

TEST_F(TrafficTest, WithoutLightsTheSecondCarAtAJunctionGivesWayToTheFirst) {
    Crossing c = BuildCrossing(false);
    // Both cars start 60 m from the middle, so they reach the junction at about the same time and
    // one has to yield.
    Start(c, {c.west[1], c.south[1]}, 2);
    const auto cars = Cars();
    ASSERT_EQ(cars.size(), 2u);
    float nearest = 1e9f;
    bool someoneWaited = false;
    // Steps frame by frame for 18 s, because the waiting and the closest approach are brief and a
    // look at the end would miss them.
    for (int frame = 0; frame < 60 * 18; ++frame) {
        engine_->Step(dt);
        nearest =
            std::min(nearest, Vector3::Distance(cars[0]->transform()->position(), cars[1]->transform()->position()));
        for (GameObject* car : cars)
            someoneWaited |= car->GetComponent<TrafficCar>()->state == TrafficCarState::GivingWay;
    }
    EXPECT_TRUE(someoneWaited);
    EXPECT_GT(nearest, 4.f) << "they never meet in the junction";
    EXPECT_EQ(BumpCount(), 0);
    // One car ends far along x and the other far along z, so the larger coordinate tells whether a
    // car has crossed, whichever street it is on.
    EXPECT_GT(std::max(cars[0]->transform()->position().x, cars[0]->transform()->position().z), 13.f);
    EXPECT_GT(std::max(cars[1]->transform()->position().x, cars[1]->transform()->position().z), 13.f);
    // A claim left behind by a car that has gone would hold up the traffic after it.
    for (const auto& claims : starter_->claims()) EXPECT_TRUE(claims.empty()) << "both have left the junction";
}

// A car in the lane may be driven here (its brakes on) or be another peer's copy that only follows
// the network: its controller is off and its body kinematic. The traffic keeps clear of both.
TEST_F(TrafficTest, ACarStopsBehindACarThatStandsInItsLane) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "another peer's copy" : "a braked car");
        if (copy) {
            // The old engine goes before SetUp builds the next one, so two never exist at once.
            // SetUp also replaces the pool, the centre and the starter, which belonged to the old
            // world.
            engine_.reset();
            SetUp();
        }
        Crossing c = BuildCrossing(false);
        // Made from the same template but not by the pool, so Cars() does not list it. It stands
        // at x = -20 facing along the street, in the way of the car that starts at -60.
        GameObject* standing =
            Instantiate(pool_->cars[0].get(), Vector3{-20.f, 0.3f, 0.f}, Quaternion::Euler(0, 90, 0));
        standing->name = "Standing";
        auto* controller = standing->GetComponent<CarController>();
        controller->brakeInput = controller->handbrakeInput = 1.f;
        if (copy) {
            controller->SetEnabled(false);
            standing->GetComponent<Rigidbody>()->SetKinematic(true);
        }
        Start(c, {c.west[1]}, 1);
        Seconds(15.f);
        GameObject* car = Cars().at(0);
        // From the rear of the standing car to the front of the arriving one. With the rear at
        // about -22.1, a gap between 0.5 and 6 m puts the other car's centre between about -30.2
        // and -24.7.
        const float gap = (standing->transform()->position().x - 2.1f) - (car->transform()->position().x + 2.1f);
        EXPECT_GT(gap, 0.5f);
        EXPECT_LT(gap, 6.f);
        EXPECT_EQ(car->GetComponent<TrafficCar>()->state, TrafficCarState::Following);
        EXPECT_EQ(car->GetComponent<Bumps>()->cars, 0);
    }
}

TEST_F(TrafficTest, ThePoolPlacesCarsAroundTheCentreAndTakesBackThoseItLeavesBehind) {
    Crossing c = BuildCrossing(false);
    // Lets cars appear on plain road points, but not on a stop line or on a point that belongs to
    // a movement.
    for (TrafficWaypoint& w : c.graph->waypoints) w.spawn = !w.entry && w.movement < 0;
    starter_->waypoints = c.graph;
    starter_->spawnMinDistance = 30.f;
    // From here the south street's point at z = -100 is 50 m away, within the allowed 30 to 80 m,
    // while the one at z = -60 is 90 m away and too far.
    centre_->SetPosition({0, 0, -150});
    starter_->StartTraffic({centre_.get()}, 3, pool_, 80.f, 90.f, 0.6f, 10.f, 3.f);
    EXPECT_EQ(starter_->poolCars().size(), 3u);
    EXPECT_TRUE(starter_->running());
    for (GameObject* car : Cars()) {
        const float d = Vector3::Distance(car->transform()->position(), centre_->position());
        // Half a metre of slack on both limits, as a placed car need not sit exactly on its point.
        EXPECT_GE(d, 30.f - 0.5f);
        EXPECT_LE(d, 80.f + 0.5f);
        EXPECT_FLOAT_EQ(car->GetComponent<TrafficCar>()->masterVolume, 0.6f);
    }
    // Without this the loop above would also pass with no car placed.
    EXPECT_FALSE(Cars().empty());

    // The centre leaves: every car is now far behind it and goes back into the pool.
    centre_->SetPosition({0, 0, 1000});
    Seconds(0.5f);
    EXPECT_TRUE(Cars().empty());
    EXPECT_EQ(starter_->poolCars().size(), 3u) << "the pool keeps its cars";

    // Back: no car appears on a disabled waypoint, then they come again.
    centre_->SetPosition({0, 0, -150});
    // The radius of 500 m covers all that lies within the 80 m where cars may appear. No step runs
    // between moving the centre and this call, so no car can slip in first.
    starter_->DisableWaypointsWithin({0, 0, -150}, 500.f);
    Seconds(1.f);
    EXPECT_TRUE(Cars().empty());
    starter_->EnableAllWaypoints();
    Seconds(1.f);
    EXPECT_FALSE(Cars().empty());
    EXPECT_LE(Cars().size(), 3u);
}

TEST_F(TrafficTest, RemoveVehicleTakesOnePoolCarOrPlacedCarOutOfTheTraffic) {
    LogCapture log;
    Crossing c = BuildCrossing(false);
    GameObject* parked = GameObject::Create("Parked");
    starter_->vehicles.push_back(parked);
    starter_->RemoveVehicle(parked);
    // Before StartTraffic the call changes nothing and, as the log check below shows, does not
    // complain either.
    EXPECT_EQ(starter_->vehicles.size(), 1u) << "no traffic runs yet";
    Start(c, {c.west[1]}, 1);
    GameObject* car = Cars().at(0);
    starter_->RemoveVehicle(car);
    // A pool car is switched off, while a placed car is taken off the vehicles list.
    EXPECT_FALSE(car->activeSelf());
    starter_->RemoveVehicle(parked);
    EXPECT_TRUE(starter_->vehicles.empty());
    EXPECT_FALSE(log.Contains("Vehicle not found"));
    starter_->RemoveVehicle(GameObject::Create("Stranger"));
    starter_->RemoveVehicle(nullptr);
    // The unknown object and the null each give one message, and neither call disturbs the rest.
    EXPECT_EQ(log.Count("Vehicle not found"), 2);
}

TEST_F(TrafficTest, ACountNoMapCanHoldIsBroughtIntoRangeWithAWarning) {
    struct Case {
        int asked, cars;
        const char* warning;  ///< empty: none
    };
    const Case cases[] = {
        {2'000'000'000, 256, "Traffic: 2000000000 cars asked for; starting 256"},
        {std::numeric_limits<int>::max(), 256, "starting 256"},
        {-3, 0, "Traffic: -3 cars asked for; starting 0"},
        {4, 4, ""},
    };
    Crossing c = BuildCrossing(false);
    for (TrafficWaypoint& w : c.graph->waypoints) w.spawn = true;
    starter_->waypoints = c.graph;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.asked);
        LogCapture log;
        // The same starter is started again in each round without being stopped in between, so a
        // new count must take the place of the last one.
        starter_->StartTraffic({centre_.get()}, k.asked, pool_, 200.f, 200.f, 1.f, 10.f, 3.f);
        EXPECT_EQ(starter_->trafficCars(), k.cars);
        // At least, not exactly: the pool may still hold cars from a larger round, such as the 256
        // before the 4.
        EXPECT_GE(starter_->poolCars().size(), static_cast<size_t>(k.cars));
        // The count asked for is an upper limit, as cars need free points within reach to be
        // placed.
        EXPECT_LE(starter_->placedCarCount(), k.cars);
        if (*k.warning) EXPECT_TRUE(log.Contains(LogType::Warning, k.warning));
        else EXPECT_TRUE(log.Entries().empty());
    }
}
