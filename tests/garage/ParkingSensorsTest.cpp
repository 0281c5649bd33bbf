// The parking sensors of a real car model against obstacles in the physics world, and the
// dashboard that turns their distances into indicators, a beep, speed digits and the gear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/services/Haptics.hpp"
#include "garage/AllowedCar.hpp"
#include "garage/CarCollisions.hpp"
#include "garage/VehicleDashboardAdditions.hpp"
#include "scenes/DashboardContent.hpp"
#include "tests/garage/GarageFixture.hpp"

using namespace engine;

namespace {

constexpr Vector3 kCarAt{100.f, 0.5f, 0.f};  // clear of the garage's floor and walls

class ParkingSensorsTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The pulse record is static and outlives a test, so it is emptied to let Pulses count
        // from zero.
        Haptics::Clear();
    }
    /// The first car, standing still away from everything, facing +z.
    CarControllerAdditions* SpawnCar() {
        // The identity rotation makes the car face +z, which the placing in Wall relies on.
        GameObject* car = Instantiate(AllowedCar::Instance()->cars[0].car.get(), kCarAt, Quaternion::identity());
        // A kinematic body is not moved by gravity or contacts, so the gaps set up by the tests
        // stay exact.
        car->GetComponent<Rigidbody>()->SetKinematic(true);
        return car->GetComponent<CarControllerAdditions>();
    }
    CarCollisions* Sensor(CarControllerAdditions* car, bool front) {
        return car->transform()
            ->Find(front ? "SensorFront" : "SensorBack")
            ->gameObject()
            ->GetComponent<CarCollisions>();
    }
    /// A static wall across the lane whose near face is `gap` metres ahead of the front bumper.
    GameObject* Wall(float gap, const std::string& tag = "Untagged", int layer = 0) {
        // The box is 0.2 deep, so its centre lies 0.1 behind the near face. For a gap of 0.5 the
        // centre is at 0 + 1.9 + 0.5 + 0.1 = 2.5 and the near face at 2.4, which is 0.5 from the
        // bumper at 1.9.
        const float bumper = kCarAt.z + 1.9f;  // half the first car's length
        GameObject* go = GameObject::Create("Wall");
        go->tag = tag;
        go->layer = layer;
        go->transform()->SetPosition({kCarAt.x, 1.f, bumper + gap + 0.1f});
        go->AddComponent<BoxCollider>()->size = {3.f, 2.f, 0.2f};
        return go;
    }
    int Pulses() const {
        const auto& p = Haptics::Pulses();
        return static_cast<int>(std::count(p.begin(), p.end(), HapticPulse::HeavyImpact));
    }
};

}  // namespace

TEST_F(ParkingSensorsTest, EveryCarModelCarriesAFrontAndABackSensor) {
    Boot();
    for (const auto* catalogue : {&AllowedCar::Instance()->cars, &AllowedCarOnline::Instance()->cars})
        for (const auto& entry : *catalogue) {
            std::vector<bool> fronts;
            for (const CarCollisions* s : entry.car->GetComponentsInChildren<CarCollisions>(true)) {
                fronts.push_back(s->isFront);
                const auto* volume = s->GetComponent<BoxCollider>();
                EXPECT_TRUE(volume && volume->isTrigger) << entry.car->name;
                EXPECT_EQ(s->gameObject()->layer, CarCollisions::IgnoredLayer) << "sensors never see each other";
            }
            // Asks for exactly one front sensor followed by one back sensor. A missing, doubled or
            // swapped one changes the list.
            EXPECT_EQ(fronts, (std::vector<bool>{true, false})) << entry.car->name;
        }
}

TEST_F(ParkingSensorsTest, TheNearestObstacleIsMeasuredAndTheIgnoredOnesNeverCount) {
    Boot();
    CarControllerAdditions* car = SpawnCar();
    CarCollisions* front = Sensor(car, true);
    // Tracking starts somewhere between 0.1 and 0.3 s after the car appears. Until then the
    // distance keeps its initial 0; afterwards -1 stands for nothing in range, so the two values
    // must not be mixed up.
    Seconds(0.1f);
    EXPECT_FALSE(front->canTrack);
    EXPECT_EQ(car->frontCollisionDistance, 0.f) << "untouched before tracking starts";
    Seconds(0.2f);
    EXPECT_EQ(car->frontCollisionDistance, -1.f) << "nothing inside";
    EXPECT_EQ(car->backCollisionDistance, -1.f);

    // Both walls appear once tracking runs, so each gives a pulse. The farther one is made first,
    // so a sensor that kept the first obstacle it met would report 1.2.
    GameObject* far = Wall(1.2f);
    GameObject* near = Wall(0.5f);
    Seconds(0.1f);
    EXPECT_EQ(front->collidersCount, 2);
    EXPECT_NEAR(car->frontCollisionDistance, 0.5f, 0.01f) << "the nearer of the two";
    EXPECT_EQ(car->backCollisionDistance, -1.f);
    EXPECT_EQ(Pulses(), 2) << "a heavy pulse for each obstacle coming in";

    // These walls stand at 0.3 and 0.2, nearer than the counted one at 0.5. Counting even one of
    // them would change the distance as well as the count and the pulses.
    for (const char* tag : {"ParkingTarget", "Player", "AI"}) Wall(0.3f, tag);
    Wall(0.2f, "Untagged", CarCollisions::IgnoredLayer);
    Seconds(0.1f);
    EXPECT_EQ(front->collidersCount, 2) << "the spot, players' and AI cars and layer 11 are no obstacles";
    EXPECT_NEAR(car->frontCollisionDistance, 0.5f, 0.01f);
    EXPECT_EQ(Pulses(), 2);

    // An obstacle can leave by being destroyed or by moving away, and the count has to drop in
    // both cases. Here the farther wall takes over with 1.2; below it is moved off and the reading
    // returns to -1.
    Destroy(near);
    Seconds(0.1f);
    EXPECT_EQ(front->collidersCount, 1);
    EXPECT_NEAR(car->frontCollisionDistance, 1.2f, 0.01f);
    far->transform()->SetPosition({kCarAt.x, 1.f, 50.f});
    Seconds(0.1f);
    EXPECT_EQ(front->collidersCount, 0);
    EXPECT_EQ(car->frontCollisionDistance, -1.f);
}

TEST_F(ParkingSensorsTest, AnObstacleThereBeforeTrackingCountsOnceAndItsExitNeverGoesBelowZero) {
    Boot();
    // Made before the car, so the overlap exists before tracking starts. It then has to be counted
    // without a pulse, since pulses belong to obstacles that come in.
    GameObject* already = Wall(0.8f);
    CarControllerAdditions* car = SpawnCar();
    CarCollisions* front = Sensor(car, true);
    Seconds(0.5f);
    EXPECT_EQ(front->collidersCount, 1) << "counted from its first report once tracking runs";
    EXPECT_NEAR(car->frontCollisionDistance, 0.8f, 0.01f);
    EXPECT_EQ(Pulses(), 0) << "nothing came in";

    already->transform()->SetPosition({kCarAt.x, 1.f, 50.f});
    Seconds(0.1f);
    EXPECT_EQ(front->collidersCount, 0);
    EXPECT_EQ(car->frontCollisionDistance, -1.f);

    // An exit of a collider never counted changes nothing; an enter counts a collider once.
    auto* stranger = Wall(0.4f)->GetComponent<BoxCollider>();
    // Called directly and before time is stepped, so the sensor has not counted this wall yet.
    // Lowering the count regardless would give -1.
    front->OnTriggerExit(stranger);
    EXPECT_EQ(front->collidersCount, 0) << "never below zero";
    // Two direct enters, and then the physics world's own reports during the next 0.1 s, still add
    // up to one obstacle.
    front->OnTriggerEnter(stranger);
    front->OnTriggerEnter(stranger);
    Seconds(0.1f);
    EXPECT_EQ(front->collidersCount, 1);
    EXPECT_NEAR(car->frontCollisionDistance, 0.4f, 0.01f);
    front->OnTriggerExit(stranger);
    front->OnTriggerExit(stranger);
    EXPECT_EQ(front->collidersCount, 0);
}

namespace {

// Tests the dashboard alone in an engine with a single scene. The scene's builder fills `dash`, so
// a test has to call engine.Boot(0) before it touches the dashboard.
class DashboardTest : public ::testing::Test {
protected:
    void SetUp() override { AudioLog::Clear(); }
    // The lambda must not run while the fixture is being constructed: `dash` is initialised after
    // `engine` and would be set back to null.
    Engine engine{{{"Drive", [this](Scene&) { dash = scenes::BuildDashboard(GameObject::Create("PlayerCanvas")); }}}};
    VehicleDashboardAdditions* dash = nullptr;
    std::string Digits() const { return dash->SpeedHundreds->text + dash->SpeedTens->text + dash->SpeedUnits->text; }
    /// 'B' for a bright digit, 'd' for a dimmed one.
    std::string Brightness() const {
        // Bright means an alpha above 200/255, about 0.78. The letters come in the order hundreds,
        // tens, units.
        std::string out;
        for (const Text* t : {dash->SpeedHundreds.get(), dash->SpeedTens.get(), dash->SpeedUnits.get()})
            out += t->color.a > 200.f / 255.f ? 'B' : 'd';
        return out;
    }
    /// One frame of the beep at 60 frames a second; true when it beeped.
    bool Frame(bool neutral) {
        // Compares the log's count before and after the step, so beeps of earlier frames do not
        // matter.
        const int before = AudioLog::Count("Beep");
        dash->BeepStep(neutral, 1.f / 60.f);
        return AudioLog::Count("Beep") > before;
    }
};

}  // namespace

TEST_F(DashboardTest, SpeedShowsAsThreeDigitsWithTheLeadingZerosDimmed) {
    engine.Boot(0);
    struct Case {
        float kmh;
        const char* digits;
        const char* brightness;
    };
    // Halves go to the even number: 4.5 shows 4, 5.5 shows 6 and 98.5 shows 98. 0.8 shows 000 and
    // not 001, and exactly 1 does too.
    const Case cases[] = {{0.8f, "000", "ddd"},  {1.f, "000", "ddd"},   {4.5f, "004", "ddB"},   {5.5f, "006", "ddB"},
                          {57.6f, "058", "dBB"}, {98.5f, "098", "dBB"}, {123.4f, "123", "BBB"}, {250.f, "250", "BBB"}};
    for (const Case& c : cases) {
        dash->ShowSpeed(c.kmh);
        EXPECT_EQ(Digits(), c.digits) << c.kmh;
        EXPECT_EQ(Brightness(), c.brightness) << c.kmh;
    }
    // The expected 250 is left over from the last row of the table, so a row added at its end
    // changes what is expected here.
    dash->ShowSpeed(9.f);
    dash->ShowSpeed(99.f);
    EXPECT_EQ(Digits(), "250") << "exactly 9 and 99 keep what was shown";
}

TEST_F(DashboardTest, TheGearReadsInTheSensorColours) {
    engine.Boot(0);
    struct Case {
        bool changing, neutral;
        int direction;
        float gear;
        const char* text;
        int colour;
    };
    // Gear counts from 0, so 3 reads "4". Direction -1 reads "R", and either neutral or a gear
    // change in progress reads "N" whatever the gear is.
    for (const Case& c :
         {Case{false, false, 1, 0.f, "1", 0}, Case{false, false, 1, 3.f, "4", 0}, Case{false, false, -1, 0.f, "R", 2},
          Case{false, true, 1, 2.f, "N", 1}, Case{true, false, 1, 2.f, "N", 1}}) {
        dash->changingGear = c.changing;
        dash->NGear = c.neutral;
        dash->direction = c.direction;
        dash->Gear = c.gear;
        dash->ShowGear();
        EXPECT_EQ(dash->GearText->text, c.text);
        EXPECT_EQ(dash->GearText->color, dash->SensorColors[static_cast<size_t>(c.colour)]) << c.text;
    }
}

TEST_F(DashboardTest, SensorsLightByDistanceAndTheBeepQuickensButNotInNeutral) {
    engine.Boot(0);
    GameObject* panel = dash->collisionObject.get();
    dash->SensorDisplay(-1.f, 0.f);
    EXPECT_FALSE(panel->activeSelf()) << "nothing near, or touching (0), is no reading";
    EXPECT_EQ(dash->currentFrequency, 0.f);
    EXPECT_FALSE(Frame(false));

    struct Colour {
        float d;
        int colour;
    };
    // 0.81 still has the middle colour and 0.8 the nearest one, so that edge belongs to the near
    // band. The edge to the far colour lies between 1.1 and 1.3.
    for (const Colour c : {Colour{1.3f, 0}, Colour{1.1f, 1}, Colour{0.81f, 1}, Colour{0.8f, 2}, Colour{0.2f, 2}}) {
        dash->SensorDisplay(c.d, -1.f);
        EXPECT_EQ(dash->collisionDetectorFront->color, dash->SensorColors[static_cast<size_t>(c.colour)]) << c.d;
    }
    // Still the state from the last round of the loop, with 0.2 in front and -1 behind: the panel
    // is on, but only the front indicator shows.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(dash->collisionDetectorFront->gameObject()->activeSelf());
    EXPECT_FALSE(dash->collisionDetectorBack->gameObject()->activeSelf());

    dash->SensorDisplay(-1.f, 3.f);
    EXPECT_FLOAT_EQ(dash->currentFrequency, dash->maxFrequency) << "1.4 m or more: the slowest beep";
    // The nearer value counts: 0.7 / 1.4 = 0.5, so the interval lies halfway between the shortest
    // and the longest.
    dash->SensorDisplay(0.7f, 1.f);
    EXPECT_FLOAT_EQ(dash->currentFrequency, dash->minFrequency + 0.5f * (dash->maxFrequency - dash->minFrequency))
        << "the nearer sensor sets the pace";

    // Off and on again: the first beep comes at once, then one every interval (and a frame).
    dash->SensorDisplay(0.f, 0.f);
    dash->SensorDisplay(0.7f, 1.f);
    // A whole second in neutral must not use up the pending first beep, which comes on the first
    // frame out of neutral below.
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(Frame(true)) << "in neutral the display shows and stays silent";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(Frame(false));
    int beeps = 1;
    for (int i = 0; i < 60; ++i) beeps += Frame(false);
    // 0.35 s is 21 frames, and with the extra frame a beep comes every 22. In 60 frames that gives
    // beeps at 22 and 44, which with the first one makes 3.
    EXPECT_EQ(beeps, 3) << "every 0.35 s";
}
