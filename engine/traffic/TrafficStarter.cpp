/*
 * Keeps a pool of cars driving around the centres. StartTraffic fixes the settings of the run,
 * resets the junctions and fills the pool; after that FixedUpdate advances the lights, runs Upkeep
 * when its timer is due, takes a fresh obstacle snapshot and lets each active car drive by it. A
 * pool car's active flag is its placed state: PlaceCar sets it, TakeBack clears it and TrySpawn
 * looks for cars without it. The drivers share claims_, which is indexed like the graph's
 * junctions and must keep the same size.
 */
#include "engine/traffic/TrafficStarter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/traffic/TrafficIntersection.hpp"
#include "engine/traffic/TrafficWaypoints.hpp"
#include "engine/vehicle/CarController.hpp"

namespace engine {

namespace {

constexpr float kUpkeepSeconds = 0.25f;  // how often cars are taken back and placed
constexpr float kClearRadius = 12.f;     // a car is placed only where no car stands this close
constexpr float kPlaceHeight = 0.3f;     // above the lane, so that the wheels settle onto it
constexpr float kStartSpeed = 0.6f;      // of its cruise speed, as it appears
constexpr float kStuckSeconds = 20.f;    // a car standing this long out of the player's sight goes back
constexpr int kSpawnsPerUpkeep = 2;
constexpr int kStartTriesPerCar = 20;  // places tried per car when the traffic starts
// More cars than any map's lanes can hold; the pool is made at once, so a larger count would
// only stall the start.
constexpr int kMaxCars = 256;
// StartTraffic multiplies the two as int: 256 * 20 = 5120 tries at most. This stops a larger
// constant from overflowing that product.
static_assert(kMaxCars <= std::numeric_limits<int>::max() / kStartTriesPerCar);

float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void SetVolume(GameObject* car, float volume) {
    for (AudioSource* a : car->GetComponentsInChildren<AudioSource>(true)) a->SetVolume(volume);
    if (auto* driver = car->GetComponent<TrafficCar>()) driver->masterVolume = volume;
}

}  // namespace

TrafficStarter* TrafficStarter::Instance() { return FindObjectOfType<TrafficStarter>(true); }

const MethodTable* TrafficStarter::GetMethodTable() const {
    static const MethodTable table =
        MakeMethodTable<TrafficStarter>({{"EnableAllWaypoints", &TrafficStarter::EnableAllWaypoints}});
    return &table;
}

void TrafficStarter::InitTrafficNow(int trafficCars, Transform* Player) {
    // Unlike StartTraffic, this start also changes the player field. It then goes through the
    // virtual list overload, so a derived class that overrides only that one still takes part.
    player = Player;
    InitTrafficNow(trafficCars, std::vector<Transform*>{Player});
}

void TrafficStarter::InitTrafficNow(int trafficCars, const std::vector<Transform*>& Player) {
    StartTraffic(Player, trafficCars, activePool, addDistance, removeDistance, masterVolume, greenLightDuration,
                 yellowLightDuration);
}

void TrafficStarter::StartTraffic(const std::vector<Transform*>& centres, int carCount,
                                  std::shared_ptr<TrafficVehiclePool> pool, float add, float remove, float volume,
                                  float greenSeconds, float yellowSeconds) {
    centres_.clear();
    // Null centres are dropped. With none left the traffic still counts as started, but TrySpawn
    // places nothing.
    for (Transform* c : centres)
        if (c) centres_.emplace_back(c);
    // The values follow the field order of Run. They are all floats, so reordering that struct
    // would mix them up without a compile error.
    run_ = {add, remove, volume, greenSeconds, yellowSeconds};
    runPool_ = std::move(pool);
    carCount_ = std::clamp(carCount, 0, kMaxCars);
    if (carCount_ != carCount)
        Debug::LogWarning("Traffic: " + std::to_string(carCount) + " cars asked for; starting " +
                          std::to_string(carCount_));
    started_ = true;

    TrafficWaypoints* graph = waypoints.get();
    // Every claim of an earlier run is dropped here in one go, so the drivers below leave with
    // null instead of claims_.
    claims_.assign(graph ? graph->junctions.size() : 0, {});
    for (const Ref<GameObject>& car : pool_)
        if (auto* driver = car ? car->GetComponent<TrafficCar>() : nullptr) driver->Leave(nullptr);
    if (graph)
        for (const Ref<TrafficIntersection>& j : graph->junctions)
            if (j) j->Restart(run_.green, run_.yellow);
    // A map without lanes has no use for cars.
    if (graph) LoadPool(carCount_);
    // TrySpawn tests for room against obstacles_, so the list must be current before the first car
    // is placed.
    SnapshotObstacles();
    // The whole pool at once, wherever there is room.
    TrySpawn(carCount_ * kStartTriesPerCar);
    upkeepTimer_ = kUpkeepSeconds;
}

// Grows the pool up to carCount. A restart with the same pool asset keeps the cars already made
// and adds what is lacking; another asset (compared by pointer, not by content) destroys them all
// first.
void TrafficStarter::LoadPool(int carCount) {
    if (loadedPool_ != runPool_) {
        for (const Ref<GameObject>& car : pool_)
            if (car) Destroy(car.get());
        pool_.clear();
        loadedPool_ = runPool_;
        nextTemplate_ = 0;
    }
    std::vector<GameObject*> made;
    while (static_cast<int>(pool_.size()) < carCount && runPool_ && !runPool_->cars.empty()) {
        // Templates are taken in turn: three templates and five cars give entries 0, 1, 2, 0, 1.
        // The counter survives a restart, so a pool that grows later carries on with entry 2.
        const Ref<GameObject>& tmpl = runPool_->cars[static_cast<size_t>(nextTemplate_++) % runPool_->cars.size()];
        if (!tmpl) {
            Debug::LogError("Traffic: the car pool has an empty entry");
            // Stops with the cars made so far. Skipping the entry instead would loop forever if
            // all entries were empty.
            break;
        }
        GameObject* car = Instantiate(tmpl.get(), Vector3::zero(), Quaternion::identity());
        car->name = "TrafficCar " + std::to_string(pool_.size());
        // Inactive means idle, so TrySpawn can pick the new car.
        car->SetActive(false);
        pool_.emplace_back(car);
        made.push_back(car);
    }
    // A smaller count than before leaves the extra cars idle.
    for (size_t i = static_cast<size_t>(carCount); i < pool_.size(); ++i)
        if (GameObject* car = pool_[i].get(); car && car->activeSelf()) TakeBack(car);
    // The hook gets only the cars made in this call, and is not called when a restart could reuse
    // the existing ones.
    if (!made.empty()) OnPoolCarsLoaded(made);
}

int TrafficStarter::placedCarCount() const {
    return static_cast<int>(
        std::count_if(pool_.begin(), pool_.end(), [](const Ref<GameObject>& c) { return c && c->activeSelf(); }));
}

float TrafficStarter::NearestCentre(Vector3 p) const {
    // Without a live centre the result stays infinite, so no waypoint is near enough for placing
    // and Upkeep takes cars back at any finite remove distance.
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<Transform>& c : centres_)
        if (Transform* t = c.get()) best = std::min(best, FlatDistance(t->position(), p));
    return best;
}

void TrafficStarter::SnapshotObstacles() {
    obstacles_.clear();
    for (const Ref<CarController>& ref : CarController::SceneCars()) {
        CarController* c = ref.get();
        // Idle pool cars are inactive and must not block the places where they were hidden.
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Transform* t = c->transform();
        // A car whose controller is off keeps an old speed; the traffic takes it as standing.
        const float speed = c->enabled() ? c->speed / 3.6f : 0.f;
        obstacles_.push_back({c->gameObject()->id(), t->position(), t->forward(), speed});
    }
}

void TrafficStarter::ActivateVehicle(GameObject* car, Vector3 position, Quaternion rotation, float volume) {
    if (!car) return;
    // The pose is set before the car is activated, so that it does not show up at its old place
    // first. A car that is already active is simply moved.
    car->transform()->SetPositionAndRotation(position, rotation);
    if (!car->activeSelf()) car->SetActive(true);
    SetVolume(car, volume);
}

void TrafficStarter::DeactivateVehicle(GameObject* car) {
    if (car && car->activeSelf()) car->SetActive(false);
}

// Needs a graph and a valid waypoint index, both of which TrySpawn provides. On false the car is
// untouched and stays idle.
bool TrafficStarter::PlaceCar(GameObject* car, int waypoint) {
    TrafficWaypoints* graph = waypoints.get();
    auto* driver = car->GetComponent<TrafficCar>();
    const TrafficWaypoint& w = graph->waypoints[static_cast<size_t>(waypoint)];
    if (!driver || w.next.empty()) return false;
    const int to =
        w.next[static_cast<size_t>(w.next.size() == 1 ? 0 : Random::Range(0, static_cast<int>(w.next.size())))];
    Vector3 heading = graph->waypoints[static_cast<size_t>(to)].position - w.position;
    // Without the height difference the car starts level and its first velocity is horizontal,
    // even where the lane climbs.
    heading.y = 0.f;
    const Quaternion rotation = Quaternion::LookRotation(heading.normalized());
    const Vector3 position = w.position + Vector3::up() * kPlaceHeight;
    ActivateVehicle(car, position, rotation, run_.volume);
    driver->PlaceOnLane(waypoint, to);
    if (auto* controller = car->GetComponent<CarController>()) {
        controller->externalController = true;
        controller->lowBeamHeadLightsOn = true;
        // A reused car may still hold the inputs of its last drive, or the full brakes that
        // OnDisable sets.
        controller->throttleInput = controller->brakeInput = controller->steerInput = 0.f;
        controller->handbrakeInput = 0.f;
    }
    if (auto* body = car->GetComponent<Rigidbody>()) {
        // Cruise speed is in km/h and velocity in m/s: 50 km/h gives 50 / 3.6 * 0.6, about 8.3
        // m/s.
        body->SetVelocity(heading.normalized() * (driver->cruiseSpeed / 3.6f * kStartSpeed));
        body->SetAngularVelocity(Vector3::zero());
    }
    // The snapshot was taken before this car appeared. Adding it by hand keeps later placements of
    // the same batch away from it; the next snapshot replaces the entry and its zero speed.
    obstacles_.push_back({car->id(), position, rotation * Vector3::forward(), 0.f});
    OnPoolCarActivated(car, position, rotation);
    return true;
}

// The callers pass only active cars, so the hook runs once for each return. The driver gives up
// its claims before the car is hidden, as a hidden car is no longer driven and could not do so
// itself.
void TrafficStarter::TakeBack(GameObject* car) {
    if (auto* driver = car->GetComponent<TrafficCar>()) driver->Leave(&claims_);
    DeactivateVehicle(car);
    OnPoolCarDeactivated(car);
}

bool TrafficStarter::TrySpawn(int tries) {
    TrafficWaypoints* graph = waypoints.get();
    if (!graph || centres_.empty()) return false;
    candidates_.clear();
    for (size_t i = 0; i < graph->waypoints.size(); ++i) {
        const TrafficWaypoint& w = graph->waypoints[i];
        if (!w.spawn || !w.enabled) continue;
        const float d = NearestCentre(w.position);
        // Leaves a ring around the centres: with the default 30 and 40 metres, a point 35 metres
        // from the nearest centre qualifies, while 25 and 45 do not.
        if (d >= spawnMinDistance && d <= run_.add) candidates_.push_back(static_cast<int>(i));
    }
    bool placed = false;
    for (int attempt = 0; attempt < tries && !candidates_.empty(); ++attempt) {
        // Only the first carCount_ cars may be placed, so extras from a larger earlier run stay
        // idle. The minimum covers a pool that holds fewer cars than asked for.
        auto idle =
            std::find_if(pool_.begin(), pool_.begin() + std::min<size_t>(pool_.size(), static_cast<size_t>(carCount_)),
                         [](const Ref<GameObject>& c) { return c && !c->activeSelf(); });
        if (idle == pool_.begin() + std::min<size_t>(pool_.size(), static_cast<size_t>(carCount_))) break;
        const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates_.size())));
        const int w = candidates_[pick];
        const Vector3 at = graph->waypoints[static_cast<size_t>(w)].position;
        const bool clear = std::none_of(obstacles_.begin(), obstacles_.end(), [&](const TrafficObstacle& o) {
            return FlatDistance(o.position, at) < kClearRadius;
        });
        // A blocked point stays among the candidates and may be drawn again, and each such draw
        // uses up a try. That is why a start allows many tries per car.
        if (!clear) continue;
        candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(pick));
        placed |= PlaceCar(idle->get(), w);
    }
    return placed;
}

void TrafficStarter::Upkeep() {
    for (const Ref<GameObject>& ref : pool_) {
        GameObject* car = ref.get();
        if (!car || !car->activeSelf()) continue;
        const float d = NearestCentre(car->transform()->position());
        const auto* driver = car->GetComponent<TrafficCar>();
        const bool stranded =
            driver && (driver->state == TrafficCarState::Lost || driver->stuckSeconds > kStuckSeconds);
        // A stranded car goes back early only where none may appear either: with a minimum of 30
        // metres it goes at 35 but stays at 25, in front of the player.
        if (d > run_.remove || (stranded && d > spawnMinDistance)) TakeBack(car);
    }
    // Taken after the returns, so that the places they freed count as clear.
    SnapshotObstacles();
    TrySpawn(kSpawnsPerUpkeep * 4);
}

void TrafficStarter::FixedUpdate() {
    if (!started_) return;
    TrafficWaypoints* graph = waypoints.get();
    const float dt = Time::fixedDeltaTime;
    if (graph) {
        // A changed number of junctions drops all claims, since they are stored by junction index.
        if (claims_.size() != graph->junctions.size()) claims_.assign(graph->junctions.size(), {});
        for (const Ref<TrafficIntersection>& j : graph->junctions)
            if (j) j->Run(dt, run_.green, run_.yellow);
    }
    upkeepTimer_ -= dt;
    if (upkeepTimer_ <= 0.f) {
        // Adding the interval keeps the overshoot: a timer at -0.01 becomes 0.24, so the average
        // rate holds whatever the step length.
        upkeepTimer_ += kUpkeepSeconds;
        Upkeep();
    }
    if (!graph) return;
    // Refreshed in each step, with or without upkeep, because the cars have moved since the last
    // one.
    SnapshotObstacles();
    TrafficContext ctx{graph, &obstacles_, &claims_, dt};
    for (const Ref<GameObject>& ref : pool_) {
        GameObject* car = ref.get();
        if (!car || !car->activeInHierarchy()) continue;
        if (auto* driver = car->GetComponent<TrafficCar>()) driver->Drive(ctx);
    }
}

void TrafficStarter::OnDisable() {
    // Cars nobody drives any more stop where they are.
    for (const Ref<GameObject>& ref : pool_)
        if (auto* c = ref ? ref->GetComponent<CarController>() : nullptr) {
            // FixedUpdate no longer runs now, so the last inputs would otherwise stay applied. The
            // cars remain placed.
            c->throttleInput = 0.f;
            c->brakeInput = c->handbrakeInput = 1.f;
        }
}

void TrafficStarter::RemoveCarsWithin(Vector3 point, float radius) {
    for (const Ref<GameObject>& ref : pool_) {
        GameObject* car = ref.get();
        // The edge of the circle counts as inside. Upkeep may soon fill the area again unless its
        // waypoints are disabled too.
        if (car && car->activeSelf() && FlatDistance(car->transform()->position(), point) <= radius) TakeBack(car);
    }
}

void TrafficStarter::DisableWaypointsWithin(Vector3 point, float radius) {
    if (TrafficWaypoints* graph = waypoints.get()) graph->SetEnabledWithin(point, radius, false);
}

void TrafficStarter::EnableAllWaypoints() {
    if (TrafficWaypoints* graph = waypoints.get()) graph->EnableAll();
}

void TrafficStarter::RemoveVehicle(GameObject* car) {
    if (!running()) return;
    // The check for null matters: an empty reference in either list would otherwise match a null
    // car.
    auto same = [&](const Ref<GameObject>& v) { return car && v.get() == car; };
    if (auto it = std::find_if(pool_.begin(), pool_.end(), same); it != pool_.end()) {
        if (car->activeSelf()) TakeBack(car);
        else if (auto* driver = car->GetComponent<TrafficCar>()) driver->Leave(&claims_);
        return;
    }
    if (auto it = std::find_if(vehicles.begin(), vehicles.end(), same); it != vehicles.end()) {
        // Only the entry goes; the car object itself is neither hidden nor destroyed here.
        vehicles.erase(it);
        return;
    }
    Debug::Log("Vehicle not found");
}

std::string TrafficStarter::InspectState() const {
    if (!running()) return {};
    return "traffic " + std::to_string(placedCarCount()) + " of " + std::to_string(carCount_) + " cars";
}

}  // namespace engine
