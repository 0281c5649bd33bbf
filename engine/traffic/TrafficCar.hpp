#pragma once
// The traffic's driver on each traffic car: it follows the waypoint graph with the kit's car
// controller under external control, keeps its distance to whatever car is in its way, stops at
// the line while its light is not green, and enters a junction only when no car that crosses its
// way is in it. The starter drives every car of its pool once per physics step; a car that no
// running traffic drives does nothing (a network copy on a client).
//
// TrafficCarLights switches the car's six light groups from what the car does.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class TrafficWaypoints;

enum class TrafficCarState { Parked, Driving, Following, WaitingAtLight, GivingWay, Lost };

/// A car in the traffic's way this step (any car of the scene): where it is and where it faces.
struct TrafficObstacle {
    ObjectId car;
    Vector3 position;
    Vector3 forward;
    float speed = 0.f;  ///< m/s
};

/// A car that has entered a junction by one of its movements.
struct TrafficClaim {
    ObjectId car;
    int movement = -1;
};

/// What a driver sees of the traffic in one step.
struct TrafficContext {
    TrafficWaypoints* graph = nullptr;
    const std::vector<TrafficObstacle>* obstacles = nullptr;
    std::vector<std::vector<TrafficClaim>>* claims = nullptr;  ///< by junction
    float dt = 0.02f;
};

class TrafficCar final : public Behaviour, public Inspectable {
public:
    ENGINE_COMPONENT(TrafficCar)

    // Every car is thought of as this big when keeping distances (a van fits).
    static constexpr float kHalfLength = 2.6f;
    static constexpr float kHalfWidth = 1.0f;

    float cruiseSpeed = 35.f;    ///< km/h on a free street
    float comfortBrake = 3.f;    ///< m/s^2 it plans its stops with
    float standstillGap = 2.5f;  ///< metres it keeps to the car ahead when both stand
    float headway = 0.8f;        ///< seconds of distance it keeps at speed
    float masterVolume = 1.f;    ///< of its sounds, as the traffic set it

    // ---- state (read-outs)
    TrafficCarState state = TrafficCarState::Parked;
    /// The points it drives along: route[0] lies behind it, route[1] is the one it drives to.
    std::vector<int> route;
    int claimedJunction = -1, claimedMovement = -1;
    float stuckSeconds = 0.f;  ///< seconds it has stood still while not held by a light or a junction

    /// Puts the car on the lane at waypoint `from` heading to `to` (taking it out of any junction).
    void PlaceOnLane(int from, int to);
    /// Leaves the junction it has entered (its claim goes) and forgets its way.
    void Leave(std::vector<std::vector<TrafficClaim>>* claims);
    /// One physics step of driving.
    void Drive(TrafficContext& ctx);

    /// "traffic driving 31 km/h, 20 m ahead", "traffic waiting at the light, 8 m to the left", ...
    /// ("traffic car, 20 m ahead" for a car that another peer's traffic drives) while the player's
    /// car is near; empty further away.
    std::string InspectState() const override;

private:
    void Advance(TrafficContext& ctx, Vector3 p);
    void Extend(TrafficContext& ctx);
    void Release(std::vector<std::vector<TrafficClaim>>* claims);
};

/// The light component of a traffic car: its six light groups, switched each frame from what the
/// car's controller does. A network copy disables it, so that only the server's word switches them.
class TrafficCarLights final : public Behaviour {
public:
    ENGINE_COMPONENT(TrafficCarLights)

    static constexpr int kGroups = 6;
    /// Front, reverse, rear, stop, left blinkers, right blinkers (the order the network numbers them).
    Ref<GameObject> groups[kGroups];
    /// What a person calls each group.
    static constexpr const char* kNames[kGroups] = {"headlights",   "reversing lights", "tail lights",
                                                    "brake lights", "left blinker",     "right blinker"};

    GameObject* Group(int i) const { return i >= 0 && i < kGroups ? groups[i].get() : nullptr; }
    void LateUpdate() override;
};

}  // namespace engine
