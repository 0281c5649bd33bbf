/*
 * Trigger reports keep a map of the obstacles inside the sensor, and Update reduces it to the
 * nearest distance for the car. Nothing is recorded until StartTrack has run.
 */
#include "garage/CarCollisions.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/services/Haptics.hpp"

using namespace engine;

void CarCollisions::Start() {
    carController = GetComponentInParent<CarControllerAdditions>();
    Invoke("StartTrack", 0.2f);
}

// Invoke finds StartTrack by its name, so the string here and the one in Start must match.
const MethodTable* CarCollisions::GetMethodTable() const {
    static const MethodTable table = MakeMethodTable<CarCollisions>({{"StartTrack", &CarCollisions::StartTrack}});
    return &table;
}

bool CarCollisions::Ignores(const Collider* other) {
    return other->CompareTag("ParkingTarget") || other->CompareTag("Player") || other->CompareTag("AI") ||
           other->gameObject()->layer == IgnoredLayer;
}

// Measured from the sensor's own position to the nearest point of the obstacle, not to its centre.
float CarCollisions::DistanceTo(const Collider* other) const {
    const Vector3 at = transform()->position();
    return (other->ClosestPoint(at) - at).magnitude();
}

void CarCollisions::OnTriggerEnter(Collider* other) {
    if (!canTrack || Ignores(other)) return;
    // emplace fails for an obstacle already listed, so a repeated enter gives no second pulse.
    if (!inside_.emplace(other->id(), DistanceTo(other)).second) return;
    collidersCount = static_cast<int>(inside_.size());
    Haptics::HeavyImpact();
}

void CarCollisions::OnTriggerStay(Collider* other) {
    if (!canTrack || Ignores(other)) return;
    // An obstacle that was inside before tracking began counts from its first report on.
    inside_[other->id()] = DistanceTo(other);
    collidersCount = static_cast<int>(inside_.size());
}

void CarCollisions::OnTriggerExit(Collider* other) {
    if (!canTrack || Ignores(other)) return;
    // Only what was counted leaves: the count never drops below what is inside.
    inside_.erase(other->id());
    collidersCount = static_cast<int>(inside_.size());
}

void CarCollisions::Update() {
    if (!canTrack) return;
    // An obstacle destroyed while inside is dropped here, without relying on an exit report.
    std::erase_if(inside_, [](const auto& entry) { return Object::Resolve(entry.first) == nullptr; });
    collidersCount = static_cast<int>(inside_.size());
    distance = -1.f;
    // A negative distance means none yet: 0.8 and then 0.3 take it from -1 to 0.8 to 0.3.
    for (const auto& [id, d] : inside_) distance = distance < 0.f ? d : std::min(distance, d);
    CarControllerAdditions* car = carController.get();
    if (!car) return;
    (isFront ? car->frontCollisionDistance : car->backCollisionDistance) = distance;
}
