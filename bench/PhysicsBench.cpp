// One driving frame (one fixed step plus the frame around it) of a heavy parking scene: the car,
// cones it can knock over, walls, parked cars and the parking spot's trigger; and the same yard
// with a field of resting cones beside it, 800 props in all.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/AllocationCount.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/CarController.hpp"

using namespace engine;

namespace {

// Bullet's own allocations, apart from ours: it allocates when two shapes first come near each
// other (its compound collision algorithms), not in a frame where nothing new meets.
std::atomic<long> g_bulletAllocations{0};
void* BulletAlloc(size_t n) {
    ++g_bulletAllocations;
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
const bool kBulletCounted = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);

double PerIteration(const std::atomic<long>& counter, long before, const benchmark::State& state) {
    return static_cast<double>(counter.load() - before) / static_cast<double>(state.iterations());
}

struct SpotCounter : Behaviour {
    ENGINE_COMPONENT(SpotCounter)
    int stays = 0;
    void OnTriggerStay(Collider*) override { ++stays; }
};

GameObject* Static(const char* name, Vector3 pos, Vector3 size, float yaw = 0.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles({0, yaw, 0});
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

CarController* Car(Vector3 pos) {
    GameObject* car = GameObject::Create("Car");
    car->layer = 8;
    car->transform()->SetPosition(pos);
    car->AddComponent<Rigidbody>()->SetMass(1200);
    GameObject* body = GameObject::Create("Body", car->transform());
    body->tag = "Player";
    auto* box = body->AddComponent<BoxCollider>();
    box->center = {0, 0.85f, 0};
    box->size = {1.8f, 0.9f, 4.2f};
    // Front and back parking sensors, as the car models carry them.
    for (float z : {2.4f, -2.4f}) {
        GameObject* s = GameObject::Create("Sensor", car->transform());
        s->transform()->localPosition = {0, 0.6f, z};
        auto* t = s->AddComponent<BoxCollider>();
        t->isTrigger = true;
        t->size = {2.f, 0.8f, 1.5f};
    }
    return car->AddComponent<CarController>();
}

struct Yard {
    std::unique_ptr<Engine> engine;
    CarController* car = nullptr;
    int props = 0;
    explicit Yard(int totalProps) {
        engine = std::make_unique<Engine>(std::vector<SceneInfo>{{"Bench", nullptr}});
        engine->Boot(0);
        Static("Ground", {0, -0.5f, 0}, {300, 1, 300});
        // A lane of cones, 30 of them, light enough to knock over.
        for (int i = 0; i < 30; ++i) {
            GameObject* cone =
                Static("Cone", {(i % 2 ? 2.2f : -2.2f), 0.35f, 6.f + 1.5f * (i / 2)}, {0.35f, 0.7f, 0.35f});
            cone->AddComponent<Rigidbody>()->SetMass(2.f);
        }
        // Walls and barriers around the yard.
        for (int i = 0; i < 12; ++i) Static("Wall", {i % 2 ? 15.f : -15.f, 1, -10.f + 6.f * (i / 2)}, {0.4f, 2, 6}, 0);
        // Parked cars on both sides of the spot.
        for (int i = 0; i < 10; ++i)
            Static("ParkedCar", {i % 2 ? 7.f : -7.f, 0.8f, 4.f + 5.f * (i / 2)}, {1.8f, 1.6f, 4.2f}, i * 3.f);
        // Barriers at the exit.
        for (int i = 0; i < 6; ++i) Static("Barrier", {-6.f + 2.4f * i, 0.5f, 40.f}, {2.f, 1.f, 0.3f});
        GameObject* spot = Static("ParkingSpot", {0, 0.5f, 30}, {2.6f, 1, 5});
        spot->GetComponent<BoxCollider>()->isTrigger = true;
        spot->AddComponent<SpotCounter>();
        props = 30 + 12 + 10 + 6 + 1;
        // The rest stand at rest in two fields outside the walls.
        for (int i = 0; props < totalProps; ++i, ++props) {
            int k = i / 2, col = k % 13, row = k / 13;
            float x = (i % 2 ? 1.f : -1.f) * (17.f + 1.5f * static_cast<float>(col));
            GameObject* cone =
                Static("FieldCone", {x, 0.35f, -10.f + 1.5f * static_cast<float>(row)}, {0.35f, 0.7f, 0.35f});
            cone->AddComponent<Rigidbody>()->SetMass(2.f);
        }
        car = Car({0, 0.1f, 0});
        car->externalController = true;
        engine->StepSeconds(1.f, 0.02f);  // settled
        car->throttleInput = 0.6f;
        car->steerInput = 0.15f;
        engine->StepSeconds(1.5f, 0.02f);  // under way, among the cones
    }
};

// The frame time each scene must stay within (optimised build), in microseconds.
double GoalFor(int props) { return props <= 59 ? 40.0 : 200.0; }

// Counts the allocations of the timed frames and reports them with the scene's figures.
struct Report {
    const Yard& yard;
    long ours = g_allocations.load(), bullet = g_bulletAllocations.load();
    void To(benchmark::State& state) const {
        state.counters["allocs/frame"] = PerIteration(g_allocations, ours, state);
        state.counters["bullet_allocs/frame"] = PerIteration(g_bulletAllocations, bullet, state);
        state.counters["pairs"] = Physics::OverlappingPairCount();
        state.counters["awake"] = yard.engine->activeScene()->Ext<PhysicsWorld>().awakeBodyCount();
        state.counters["props"] = yard.props;
        state.counters["goal_us"] = GoalFor(yard.props);
    }
};

void BM_DrivingFrame(benchmark::State& state) {
    Yard s(static_cast<int>(state.range(0)));
    int frames = 0;
    Report report{s};
    for (auto _ : state) {
        s.engine->Step(0.02f);  // one fixed step of 0.02 s and the frame around it
        if (++frames % 200 == 0) {
            // Keep the car among the props: back to the start, as a long drive would leave the yard.
            state.PauseTiming();
            s.car->transform()->SetPosition({0, 0.1f, 0});
            s.car->transform()->SetRotation(Quaternion::identity());
            s.car->rigid()->SetVelocity({0, 0, 3});
            state.ResumeTiming();
        }
    }
    report.To(state);
}
BENCHMARK(BM_DrivingFrame)->Arg(59)->Arg(800)->Unit(benchmark::kMicrosecond);

// The car stopped among the props, which have come to rest: a steady frame allocates nothing.
void BM_StandingFrame(benchmark::State& state) {
    Yard s(static_cast<int>(state.range(0)));
    s.car->throttleInput = 0.f;
    s.car->brakeInput = 1.f;
    s.engine->StepSeconds(5.f, 0.02f);
    Report report{s};
    for (auto _ : state) s.engine->Step(0.02f);
    report.To(state);
}
BENCHMARK(BM_StandingFrame)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
