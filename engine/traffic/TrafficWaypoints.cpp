/*
 * Builds the lane graph and works out which ways across a junction cannot be used at the same
 * time. Waypoints, junctions and movements refer to one another by index, so the vectors may grow,
 * but removing or reordering elements would break those links. Add and AddJunction hand out the
 * indices that Link and AddApproach use unchecked. AddApproach creates the movements; Prepare then
 * compares their paths on the ground plane, so it must run after the last approach and after any
 * point has moved.
 */
#include "engine/traffic/TrafficWaypoints.hpp"

#include <algorithm>
#include <cmath>

#include "engine/traffic/TrafficIntersection.hpp"
#include "engine/traffic/TrafficLight.hpp"

namespace engine {

namespace {

struct Flat {
    float x, z;
};
Flat F(Vector3 v) { return {v.x, v.z}; }
// The sign tells on which side of the line from a to b point c lies. With a at the origin, b at z
// = 1 and c at x = 1 it is -1: negative is to the right.
float Cross(Flat a, Flat b, Flat c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }

float PointToSegment(Flat p, Flat a, Flat b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // A segment of zero length is treated as the point a, which avoids dividing by zero.
    float t = len2 > 0.f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
    return std::sqrt(ex * ex + ez * ez);
}

float SegmentToSegment(Flat a, Flat b, Flat c, Flat d) {
    const float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    // Two segments cross when each has its ends on opposite sides of the other. Otherwise the
    // shortest distance involves at least one end point, so the four tests below are enough.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0.f;
    return std::min(
        {PointToSegment(a, c, d), PointToSegment(b, c, d), PointToSegment(c, a, b), PointToSegment(d, a, b)});
}

}  // namespace

int TrafficWaypoints::Add(Vector3 position) {
    waypoints.push_back({});
    waypoints.back().position = position;
    return static_cast<int>(waypoints.size()) - 1;
}

void TrafficWaypoints::Link(int from, int to) { waypoints[static_cast<size_t>(from)].next.push_back(to); }

int TrafficWaypoints::AddJunction(TrafficIntersection* lights) {
    junctions.emplace_back(lights);
    return static_cast<int>(junctions.size()) - 1;
}

void TrafficWaypoints::AddApproach(int junction, int entry, TrafficLight* light,
                                   const std::vector<std::vector<int>>& ways) {
    TrafficWaypoint& e = waypoints[static_cast<size_t>(entry)];
    e.entry = true;
    e.junction = junction;
    e.light = light;
    for (const std::vector<int>& way : ways) {
        if (way.empty()) continue;
        // The index the movement gets when it is pushed below, so nothing else may be added to
        // movements in between. A point shared by several ways keeps the last one's number.
        const int id = static_cast<int>(movements.size());
        TrafficMovement m;
        m.junction = junction;
        m.entry = entry;
        m.waypoints = way;
        for (int w : way) {
            waypoints[static_cast<size_t>(w)].junction = junction;
            waypoints[static_cast<size_t>(w)].movement = id;
        }
        // Left or right by the turn between the way in and the way out.
        const Vector3 in =
            waypoints[static_cast<size_t>(way.front())].position - waypoints[static_cast<size_t>(entry)].position;
        // A way of one point is measured from the entry both times, so its turn comes out as 0.
        const Vector3 lastFrom = way.size() > 1 ? waypoints[static_cast<size_t>(way[way.size() - 2])].position
                                                : waypoints[static_cast<size_t>(entry)].position;
        const Vector3 out = waypoints[static_cast<size_t>(way.back())].position - lastFrom;
        const float cross = in.z * out.x - in.x * out.z;  // > 0: the way out lies to the right
        const float sine = cross / std::max(in.magnitude() * out.magnitude(), 1e-4f);
        // 0.5 is the sine of 30 degrees. Driving in along +z and out along +x gives a sine of 1, a
        // right turn.
        m.turn = sine > 0.5f ? 1 : sine < -0.5f ? -1 : 0;
        movements.push_back(std::move(m));
        Link(entry, way.front());
    }
}

void TrafficWaypoints::Prepare() {
    auto path = [&](const TrafficMovement& m) {
        // The path begins at the entry, so the stretch from the stop line to the first point
        // counts as well.
        std::vector<Flat> p{F(waypoints[static_cast<size_t>(m.entry)].position)};
        for (int w : m.waypoints) p.push_back(F(waypoints[static_cast<size_t>(w)].position));
        return p;
    };
    std::vector<std::vector<Flat>> paths;
    paths.reserve(movements.size());
    for (const TrafficMovement& m : movements) paths.push_back(path(m));
    // Clearing first lets Prepare run again without doubling entries.
    for (TrafficMovement& m : movements) m.conflicts.clear();
    for (size_t i = 0; i < movements.size(); ++i) {
        for (size_t j = i + 1; j < movements.size(); ++j) {
            const TrafficMovement &a = movements[i], &b = movements[j];
            // Cars from one approach follow one another instead.
            if (a.junction != b.junction || a.entry == b.entry) continue;
            float nearest = 1e9f;
            for (size_t s = 0; s + 1 < paths[i].size(); ++s)
                for (size_t t = 0; t + 1 < paths[j].size(); ++t)
                    nearest =
                        std::min(nearest, SegmentToSegment(paths[i][s], paths[i][s + 1], paths[j][t], paths[j][t + 1]));
            // Paths 2.5 metres apart conflict, paths exactly 3 metres apart do not. Each pair is
            // tested once and noted on both sides, so the relation stays symmetric.
            if (nearest < kConflictDistance) {
                movements[i].conflicts.push_back(static_cast<int>(j));
                movements[j].conflicts.push_back(static_cast<int>(i));
            }
        }
    }
}

void TrafficWaypoints::SetEnabledWithin(Vector3 centre, float radius, bool enabled) {
    const float r2 = radius * radius;
    for (TrafficWaypoint& w : waypoints) {
        const float dx = w.position.x - centre.x, dz = w.position.z - centre.z;
        if (dx * dx + dz * dz <= r2) w.enabled = enabled;
    }
}

void TrafficWaypoints::EnableAll() {
    // A point holds a single flag, not a count, so this undoes all earlier disabling at once,
    // however many areas overlapped.
    for (TrafficWaypoint& w : waypoints) w.enabled = true;
}

int TrafficWaypoints::enabledCount() const {
    return static_cast<int>(
        std::count_if(waypoints.begin(), waypoints.end(), [](const TrafficWaypoint& w) { return w.enabled; }));
}

}  // namespace engine
