#pragma once
// The waypoint graph of a map's lanes: one-way points that traffic cars drive from one to the next.
//
// A junction is where lanes cross. Each way across it is a movement: a chain of waypoints that
// starts after the junction's entry point (the stop line of one approach) and ends where the car has
// left the junction. Two movements conflict when their paths come closer than a car's width; a car
// enters a junction only when no car that crosses its path has entered before it. An entry may
// carry the traffic light that holds cars at its line.
//
// The graph is scene content: a builder adds the points, links them and calls Prepare().
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class TrafficLight;
class TrafficIntersection;

struct TrafficWaypoint {
    Vector3 position;
    std::vector<int> next;    ///< where a car may drive on from here (none: the lane ends)
    int junction = -1;        ///< on an entry or a movement: its junction
    int movement = -1;        ///< on a movement's points: the movement
    bool entry = false;       ///< the stop line of an approach to `junction`
    Ref<TrafficLight> light;  ///< on an entry: the light that holds cars here (none: give way only)
    float speedLimit = 0.f;   ///< km/h at this point (a turn); 0: the car's own cruise speed
    bool spawn = false;       ///< a car may be placed here
    bool enabled = true;      ///< disabled points take no new cars
};

struct TrafficMovement {
    int junction = -1;
    int entry = -1;              ///< the entry waypoint it leaves from
    std::vector<int> waypoints;  ///< its points, in driving order
    int turn = 0;                ///< -1 left, 0 straight on, 1 right
    std::vector<int> conflicts;  ///< movements of the same junction whose paths cross this one
};

class TrafficWaypoints final : public Behaviour {
public:
    ENGINE_COMPONENT(TrafficWaypoints)

    /// Movements closer than this (metres, between their paths) cannot share the junction.
    static constexpr float kConflictDistance = 3.f;

    std::vector<TrafficWaypoint> waypoints;
    /// Junction i's lights, or none for a junction without lights (its cars only give way).
    std::vector<Ref<TrafficIntersection>> junctions;
    /// Filled by Prepare().
    std::vector<TrafficMovement> movements;

    /// Adds a point; returns its index.
    int Add(Vector3 position);
    /// Lets cars drive from `from` to `to`.
    void Link(int from, int to);
    /// Adds a junction (with its lights, or none) and returns its number.
    int AddJunction(TrafficIntersection* lights = nullptr);
    /// Makes `entry` the stop line of an approach to `junction` and each `ways` chain (first point
    /// after the line up to the point where the car has left the junction) a way across it, linked
    /// from the entry. A chain's last point links on to whatever the builder links it to.
    void AddApproach(int junction, int entry, TrafficLight* light, const std::vector<std::vector<int>>& ways);

    /// Finds the movements and which of them conflict. Call once the graph is complete.
    void Prepare();

    /// Enables or disables every point within `radius` of `centre` (on the ground plane).
    void SetEnabledWithin(Vector3 centre, float radius, bool enabled);
    void EnableAll();
    int enabledCount() const;
};

}  // namespace engine
