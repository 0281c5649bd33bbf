#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/AICarController.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/PoliceSiren.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "engine/vehicle/VehicleSettings.hpp"

using namespace engine;

namespace {

// A car as the game's models are laid out: root at ground level, a "Body" box, four wheel pivots.
CarController* MakeCar(Vector3 pos = {0, 0.1f, 0}) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(pos);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    GameObject* body = GameObject::Create("Body", car->transform());
    body->tag = "Player";
    auto* box = body->AddComponent<BoxCollider>();
    box->center = {0, 0.85f, 0};
    box->size = {1.8f, 0.9f, 4.2f};
    auto* cc = car->AddComponent<CarController>();
    const char* names[] = {"FL", "FR", "RL", "RR"};
    Ref<Transform>* slots[] = {&cc->FrontLeftWheelTransform, &cc->FrontRightWheelTransform, &cc->RearLeftWheelTransform,
                               &cc->RearRightWheelTransform};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create(names[i], car->transform());
        w->transform()->localPosition = {i % 2 ? 0.8f : -0.8f, 0.35f, i < 2 ? 1.3f : -1.3f};
        *slots[i] = w->transform();
    }
    return cc;
}

class VehicleTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        Physics::ResetLayerCollisions();
        VehicleSettings::Reset();
        engine = std::make_unique<Engine>(std::vector<SceneInfo>{{"A", nullptr}});
        engine->Boot(0);
        Input::Reset();
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
        ground->transform()->SetPosition({0, -0.5f, 0});
    }
    void TearDown() override {
        Input::Reset();
        engine.reset();
        VehicleSettings::Reset();
    }
    void Seconds(float s) { engine->StepSeconds(s, 0.02f); }
};

TEST_F(VehicleTest, SettlesOnItsWheelsAndStandsStill) {
    CarController* car = MakeCar();
    Seconds(3);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_LT(car->speed, 0.1f);  // stopped, as the parking rules need
    float y = car->transform()->position().y;
    EXPECT_GT(y, -0.2f);
    EXPECT_LT(y, 0.1f);
    EXPECT_NEAR(car->transform()->up().y, 1.f, 1e-3f);

    // Standing far longer than a resting body takes to fall asleep, it still answers the throttle.
    Seconds(5);
    Input::SetKey("UpArrow", true);
    Seconds(1);
    EXPECT_GT(car->transform()->position().z, 1.f);
}

TEST_F(VehicleTest, ThrottleUnderControlDrivesForwardAndSteersRight) {
    CarController* car = MakeCar();
    Seconds(1);
    Input::SetKey("UpArrow", true);
    Seconds(3);
    Vector3 p = car->transform()->position();
    EXPECT_GT(p.z, 5.f);
    EXPECT_NEAR(p.x, 0.f, 0.05f);
    EXPECT_GT(car->speed, 15.f);
    EXPECT_LE(car->speed, car->maxspeed + 1.f);
    EXPECT_NEAR(car->speed, car->rigid()->velocity().magnitude() * 3.6f, 0.5f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_GT(car->throttleInput, 0.99f);

    Input::SetKey("D", true);
    Seconds(1);
    EXPECT_GT(car->transform()->position().x, p.x + 0.5f);  // right is +x
    EXPECT_GT(car->steerInput, 0.99f);
}

TEST_F(VehicleTest, DrivesSmoothlyFarOutOnALargeGround) {
    // Wheel rays meet a large ground plate exactly: no hopping, no lean, all wheels down.
    CarController* car = MakeCar({0, 0.1f, 150});
    Seconds(1);
    car->externalController = true;
    car->throttleInput = 1.f;
    int airborne = 0;
    float lean = 0.f;
    for (int f = 0; f < 400; ++f) {
        engine->Step(0.02f);
        airborne += car->groundedWheelCount() != 4;
        lean = std::max(lean, std::fabs(car->transform()->up().x));
    }
    EXPECT_EQ(airborne, 0);
    EXPECT_LT(lean, 1e-3f);
    EXPECT_NEAR(car->transform()->position().x, 0.f, 0.01f);
}

TEST_F(VehicleTest, TopSpeedIsModestAndBrakesStopQuickly) {
    CarController* car = MakeCar();
    Seconds(1);
    Input::SetKey("W", true);
    Seconds(12);
    EXPECT_LE(car->speed, car->maxspeed + 1.f);
    EXPECT_GT(car->speed, car->maxspeed * 0.8f);
    Input::SetKey("W", false);
    Input::SetKey("S", true);
    int frames = 0;
    while (car->forwardSpeed() > 0.5f && frames < 200) {
        engine->Step(0.02f);
        ++frames;
    }
    EXPECT_LT(frames, 100);  // from top speed to a stop within 2 s
    // Held on at the stop, the brake pedal backs the car up, slowly.
    Seconds(6);
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(car->forwardSpeed(), -5.f);
    EXPECT_LE(car->speed, car->maxReverseSpeed + 1.f);
}

TEST_F(VehicleTest, InputsIgnoredWithoutControlOrUnderExternalControl) {
    CarController* car = MakeCar();
    Seconds(1);
    float z0 = car->transform()->position().z;
    car->canControl = false;
    Input::SetKey("UpArrow", true);
    Seconds(2);
    EXPECT_NEAR(car->transform()->position().z, z0, 0.05f);
    EXPECT_EQ(car->throttleInput, 0.f);

    car->canControl = true;
    car->externalController = true;
    Seconds(2);
    EXPECT_NEAR(car->transform()->position().z, z0, 0.05f);

    // Under external control the input fields drive it, as a ghost sets them.
    car->throttleInput = 1.f;
    Seconds(2);
    EXPECT_GT(car->transform()->position().z, z0 + 2.f);
    EXPECT_EQ(car->throttleInput, 1.f);
}

TEST_F(VehicleTest, EngineOffDoesNotDrive) {
    CarController* car = MakeCar();
    Seconds(1);
    car->KillEngine();
    Input::SetKey("UpArrow", true);
    Seconds(2);
    EXPECT_LT(car->speed, 0.5f);
    car->StartEngine();
    Seconds(2);
    EXPECT_GT(car->speed, 5.f);
}

TEST_F(VehicleTest, KinematicCarStaysUntilMadeDynamic) {
    CarController* car = MakeCar({0, 0, 0});
    car->rigid()->SetKinematic(true);
    Input::SetKey("UpArrow", true);
    Seconds(2);
    EXPECT_EQ(car->transform()->position(), Vector3(0, 0, 0));
    car->rigid()->SetKinematic(false);
    Seconds(2);
    EXPECT_GT(car->transform()->position().z, 2.f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

TEST_F(VehicleTest, StopsAgainstAStaticWall) {
    CarController* car = MakeCar();
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>()->size = {6, 2, 0.5f};
    wall->transform()->SetPosition({0, 1, 12});
    Seconds(1);
    Input::SetKey("UpArrow", true);
    Seconds(8);
    EXPECT_LT(car->transform()->position().z + 2.1f, 11.75f + 0.05f);  // the nose stays at the wall
    EXPECT_LT(car->speed, 2.f);
    EXPECT_NEAR(car->transform()->up().y, 1.f, 0.05f);
}

TEST_F(VehicleTest, NeutralKeyAndReverseAtAStop) {
    CarController* car = MakeCar();
    Seconds(1);
    Input::SetKey("N", true);
    engine->Step(0.02f);
    Input::SetKey("N", false);
    engine->Step(0.02f);
    EXPECT_TRUE(car->NGear);
    Seconds(1);
    EXPECT_TRUE(car->NGear);

    // Under external control neutral stays and the engine drives nothing.
    car->externalController = true;
    car->throttleInput = 1.f;
    Seconds(1);
    EXPECT_LT(car->speed, 0.5f);
    car->externalController = false;

    // The brake pedal at a stop leaves neutral and backs the car up.
    float z0 = car->transform()->position().z;
    Input::SetKey("DownArrow", true);
    Seconds(2);
    EXPECT_FALSE(car->NGear);
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(car->transform()->position().z, z0 - 0.5f);
    EXPECT_LE(car->speed, car->maxReverseSpeed + 1.f);
}

TEST_F(VehicleTest, WheelChangeTakesTheModelsRadius) {
    CarController* car = MakeCar();
    Seconds(1.5f);
    float y0 = car->transform()->position().y;
    GameObject* wheel = GameObject::CreateTemplate("BigWheel");
    GameObject* rim = GameObject::Create("Rim", wheel->transform());
    rim->AddComponent<MeshRenderer>()->localBounds = Bounds({0, 0, 0}, {0.3f, 1.0f, 1.0f});
    car->ChangeWheels(wheel, true);
    EXPECT_NEAR(car->wheelRadiusOf(0), 0.5f, 1e-4f);
    EXPECT_EQ(car->FrontLeftWheelTransform->childCount(), 1);
    Seconds(1.5f);
    EXPECT_NEAR(car->transform()->position().y, y0 + 0.15f, 0.03f);

    car->ChangeWheels(wheel, false);  // a new model, the radius kept
    Seconds(0.1f);
    EXPECT_EQ(car->FrontLeftWheelTransform->childCount(), 1);
    EXPECT_NEAR(car->wheelRadiusOf(3), 0.5f, 1e-4f);
}

TEST_F(VehicleTest, DriftPresetLoosensTheRear) {
    // The same hard turn at speed: with the drift preset the car yaws further.
    auto yawAfterTurn = [&](int preset) {
        Physics::ResetLayerCollisions();
        Engine e({{"A", nullptr}});
        e.Boot(0);
        Input::Reset();
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        ground->transform()->SetPosition({0, -0.5f, 0});
        CarController::SetBehaviorPreset(preset);
        CarController* car = MakeCar();
        car->externalController = true;
        e.StepSeconds(1, 0.02f);
        car->throttleInput = 1.f;
        e.StepSeconds(6, 0.02f);
        car->steerInput = 1.f;
        car->handbrakeInput = 1.f;
        e.StepSeconds(0.8f, 0.02f);
        return car->rigid()->angularVelocity().magnitude();
    };
    engine.reset();
    float standard = yawAfterTurn(0);
    float drift = yawAfterTurn(2);
    EXPECT_EQ(VehicleSettings::behaviorSelectedIndex, 2);
    EXPECT_GT(drift, standard * 1.1f);
}

TEST_F(VehicleTest, SameDriveSamePoseBitForBit) {
    auto drive = [&] {
        Physics::ResetLayerCollisions();
        Engine e({{"A", nullptr}});
        e.Boot(0);
        Input::Reset();
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
        ground->transform()->SetPosition({0, -0.5f, 0});
        for (int i = 0; i < 10; ++i) {
            GameObject* cone = GameObject::Create("Cone");
            cone->AddComponent<BoxCollider>()->size = {0.4f, 0.7f, 0.4f};
            cone->AddComponent<Rigidbody>()->SetMass(3);
            cone->transform()->SetPosition({-1.f + 0.25f * i, 0.35f, 10.f + 0.5f * i});
        }
        CarController* car = MakeCar();
        Input::SetKey("UpArrow", true);
        e.StepSeconds(2, 0.02f);
        Input::SetKey("LeftArrow", true);
        e.StepSeconds(1, 0.02f);
        Input::SetKey("LeftArrow", false);
        Input::SetKey("UpArrow", false);
        Input::SetKey("Space", true);
        e.StepSeconds(2, 0.02f);
        Vector3 p = car->transform()->position();
        Quaternion q = car->transform()->rotation();
        std::vector<float> out{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        Input::Reset();
        return out;
    };
    engine.reset();
    std::vector<float> a = drive(), b = drive();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_GT(a[2], 5.f);
}

TEST_F(VehicleTest, SceneManagerCameraAndDashboardFollowThePlayerCar) {
    GameObject* kit = GameObject::Create("Kit");
    auto* manager = kit->AddComponent<VehicleSceneManager>();
    auto* cam = GameObject::Create("Cam")->AddComponent<VehicleCamera>();
    auto* dash = GameObject::Create("Canvas")->AddComponent<VehicleDashboard>();
    manager->SetActivePlayerCamera(cam);
    manager->SetActivePlayerCanvas(dash);
    EXPECT_EQ(VehicleSceneManager::Instance(), manager);
    CarController* car = MakeCar();
    manager->RegisterPlayer(car, false, true);
    EXPECT_EQ(manager->activePlayerVehicle.get(), car);
    EXPECT_EQ(cam->playerCar.get(), car);
    EXPECT_FALSE(car->canControl);
    car->canControl = true;
    Seconds(1);
    Input::SetKey("UpArrow", true);
    Seconds(2);
    EXPECT_NEAR(dash->KMH, car->speed, 1e-4f);
    EXPECT_TRUE(dash->hasVehicle);
    // The camera sits behind and above the car.
    Vector3 rel = car->transform()->InverseTransformPoint(cam->transform()->position());
    EXPECT_LT(rel.z, -2.f);
    EXPECT_GT(rel.y, 1.f);

    Destroy(car->gameObject());
    engine->Step(0.02f);
    engine->Step(0.02f);
    EXPECT_FALSE(manager->activePlayerVehicle);
    EXPECT_FALSE(dash->hasVehicle);
}

TEST_F(VehicleTest, AiDriverChasesItsTargetAndStopsNearIt) {
    CarController* police = MakeCar({0, 0.1f, 0});
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({25, 0, 30});
    Seconds(0.5f);
    auto* ai = police->gameObject()->AddComponent<AICarController>();
    ai->targetsInZone.push_back(target->transform());
    EXPECT_EQ(ai->CurrentTarget(), target->transform());
    Seconds(15);
    EXPECT_TRUE(police->externalController);
    EXPECT_LT(Vector3::Distance(police->transform()->position(), target->transform()->position()), 8.f);
    EXPECT_LT(police->speed, 3.f);

    auto* siren = police->gameObject()->AddComponent<PoliceSiren>();
    siren->redLight = GameObject::Create("Red")->AddComponent<Light>();
    siren->blueLight = GameObject::Create("Blue")->AddComponent<Light>();
    siren->SetSiren(true);
    EXPECT_TRUE(siren->sirenOn);
    int redOn = 0, blueOn = 0;
    for (int f = 0; f < 60; ++f) {
        engine->Step(0.02f);
        redOn += siren->redLight->enabled();
        blueOn += siren->blueLight->enabled();
    }
    EXPECT_GT(redOn, 15);
    EXPECT_GT(blueOn, 15);
    siren->SetSiren(false);
    EXPECT_FALSE(siren->redLight->enabled());
}

// Caught up at full speed, the car it chases is stopped beside, not rammed and pushed along.
TEST_F(VehicleTest, AiDriverStopsShortOfTheCarItCatchesUp) {
    CarController* police = MakeCar({0.f, 0.1f, 0.f});
    CarController* chased = MakeCar({0.f, 0.1f, 60.f});
    chased->canControl = false;
    Seconds(1);
    auto* ai = police->gameObject()->AddComponent<AICarController>();
    ai->targetChase = chased->transform();
    Seconds(20);
    EXPECT_NEAR(chased->transform()->position().z, 60.f, 0.05f) << "the chased car was pushed";
    EXPECT_LT(Vector3::Distance(police->transform()->position(), chased->transform()->position()), 8.f);
    EXPECT_LT(police->speed, 3.f);
}

// A police car parked in a street, held by its handbrake, is hit from behind: it must turn round
// between the buildings and come after the car, not stay pinned against a wall.
TEST_F(VehicleTest, AiDriverTurnsRoundInAStreetAndComesAfterATargetBehindIt) {
    for (float x : {-7.f, 7.f}) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({x, 2.f, 0.f});
        wall->AddComponent<BoxCollider>()->size = {1.f, 4.f, 200.f};
    }
    CarController* police = MakeCar({3.f, 0.1f, 0.f});
    police->canControl = false;
    Seconds(1);
    ASSERT_EQ(police->handbrakeInput, 1.f) << "a car without control holds still on its handbrake";
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0.f, 0.f, -40.f});
    auto* ai = police->gameObject()->AddComponent<AICarController>();
    ai->targetChase = target->transform();
    Seconds(25);
    EXPECT_EQ(police->handbrakeInput, 0.f);
    EXPECT_LT(Vector3::Distance(police->transform()->position(), target->transform()->position()), 10.f)
        << "it stands at " << police->transform()->position().x << ", " << police->transform()->position().z;
}

}  // namespace
