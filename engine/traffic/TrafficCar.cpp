/*
 * Drives one car along a route of waypoint indices. Each Drive call drops the points already
 * passed, draws new ones at the far end, lays the route out as a path in metres and steers towards
 * a point on it. The target speed is the lowest that speed limits, other cars and the next
 * junction's line allow, and the pedals then chase it. Cars keep out of each other's way in
 * junctions through the shared claim lists: a claim is added when a car is let in and erased once
 * it is through or leaves the traffic.
 */
#include "engine/traffic/TrafficCar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/traffic/TrafficLight.hpp"
#include "engine/traffic/TrafficWaypoints.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"

namespace engine {

namespace {

constexpr float kWheelbase = 2.6f;
constexpr float kPlanAhead = 50.f;    // metres of route it knows ahead
constexpr float kLostOffLane = 6.f;   // metres off its lane: it has been pushed away
constexpr float kShownWithin = 60.f;  // a person at the terminal hears of the cars around them
constexpr float kYellowBrake = 4.5f;  // m/s^2: harder than this to stop at yellow, it goes on
constexpr float kMovingAway = 3.f;    // m/s: a car ahead this fast leaves room behind it

float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The point of segment ab nearest to p on the ground plane: its parameter (unclamped) and distance.
void Project(Vector3 p, Vector3 a, Vector3 b, float& t, float& distance) {
    // t stays unclamped so that callers can tell a point before a (below 0) from one past b (above
    // 1). A segment of no length gives t = 1, so Advance counts it as passed instead of dividing
    // by zero.
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    t = len2 > 0.f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 1.f;
    const float tc = std::clamp(t, 0.f, 1.f);
    const float ex = a.x + dx * tc - p.x, ez = a.z + dz * tc - p.z;
    distance = std::sqrt(ex * ex + ez * ez);
}

// The route ahead of the car as a polyline from the car's own point on its lane.
struct Path {
    // Extend caps the route at the same number, so the whole route fits.
    static constexpr int kMax = 24;
    Vector3 point[kMax];
    float at[kMax];  // metres from the car along the path
    int routeIndex[kMax];
    int count = 0;
};

}  // namespace

// Two waypoints are the least that Drive accepts; the first Drive call fills in the rest of the
// route.
void TrafficCar::PlaceOnLane(int from, int to) {
    route.assign({from, to});
    claimedJunction = claimedMovement = -1;
    stuckSeconds = 0.f;
    state = TrafficCarState::Driving;
}

// Erases by car id, so other cars' claims on the junction stay. Without a list or a claim it only
// resets the two fields, so calling it twice does no harm.
void TrafficCar::Release(std::vector<std::vector<TrafficClaim>>* claims) {
    if (claims && claimedJunction >= 0 && claimedJunction < static_cast<int>(claims->size())) {
        auto& list = (*claims)[static_cast<size_t>(claimedJunction)];
        const ObjectId me = gameObject()->id();
        list.erase(std::remove_if(list.begin(), list.end(), [&](const TrafficClaim& c) { return c.car == me; }),
                   list.end());
    }
    claimedJunction = claimedMovement = -1;
}

void TrafficCar::Leave(std::vector<std::vector<TrafficClaim>>* claims) {
    // Must come before anything resets claimedJunction, which says which list to search. The empty
    // route then makes Drive return at once.
    Release(claims);
    route.clear();
    state = TrafficCarState::Parked;
}

// Tops the route up to 50 m or 24 points, whichever comes first, and stops early at a dead end.
// Points are only added at the far end, so a turn once drawn at random stays fixed and the
// blinkers and the junction check can rely on it.
void TrafficCar::Extend(TrafficContext& ctx) {
    const auto& wps = ctx.graph->waypoints;
    float ahead = 0.f;
    for (size_t i = 1; i < route.size(); ++i)
        ahead += Flat(wps[static_cast<size_t>(route[i])].position, wps[static_cast<size_t>(route[i - 1])].position);
    while (ahead < kPlanAhead && route.size() < Path::kMax) {
        const TrafficWaypoint& last = wps[static_cast<size_t>(route.back())];
        if (last.next.empty()) break;
        const int pick = last.next.size() == 1 ? 0 : Random::Range(0, static_cast<int>(last.next.size()));
        const int next = last.next[static_cast<size_t>(pick)];
        ahead += Flat(wps[static_cast<size_t>(next)].position, last.position);
        route.push_back(next);
    }
}

// Drops the points the car has passed, several in one step if need be, then extends. It always
// leaves at least one point, which Extend needs as its starting place.
void TrafficCar::Advance(TrafficContext& ctx, Vector3 p) {
    const auto& wps = ctx.graph->waypoints;
    while (route.size() >= 2) {
        float t, d;
        Project(p, wps[static_cast<size_t>(route[0])].position, wps[static_cast<size_t>(route[1])].position, t, d);
        // The next point counts as reached when the car is level with it or within 0.75 m of it.
        if (t < 1.f && Flat(p, wps[static_cast<size_t>(route[1])].position) > 0.75f) break;
        route.erase(route.begin());
        if (claimedMovement < 0) continue;
        // The claim goes once the car is past its movement's last point.
        const TrafficMovement& m = ctx.graph->movements[static_cast<size_t>(claimedMovement)];
        // After the erase, route[0] is the point just passed. Passing the entry keeps the claim
        // and passing the movement's last point ends it. A point outside the movement ends it too,
        // and Drive must then claim afresh.
        const int behind = route[0];
        const bool inside = behind == m.entry || wps[static_cast<size_t>(behind)].movement == claimedMovement;
        if (!inside || behind == m.waypoints.back()) Release(ctx.claims);
    }
    Extend(ctx);
}

void TrafficCar::Drive(TrafficContext& ctx) {
    auto* car = GetComponent<CarController>();
    if (!car || !ctx.graph || route.size() < 2) return;
    car->externalController = true;
    car->NGear = false;
    car->direction = 1;
    const auto& wps = ctx.graph->waypoints;
    Transform* tr = transform();
    const Vector3 p = tr->position();
    Advance(ctx, p);
    // Metres per second from here on; a car rolling backwards counts as standing.
    const float v = std::max(0.f, car->forwardSpeed() / 3.6f);

    // Stops the car where it is with straight wheels. The handbrake waits until the car is below
    // 0.5 m/s, so a moving car is slowed by the foot brake alone.
    auto hold = [&](TrafficCarState s) {
        state = s;
        car->throttleInput = 0.f;
        car->brakeInput = 1.f;
        car->handbrakeInput = v < 0.5f ? 1.f : 0.f;
        car->steerInput = 0.f;
        car->indicatorsOn = IndicatorsOn::Off;
    };
    float laneOffset = 0.f, t0 = 0.f;
    if (route.size() >= 2)
        Project(p, wps[static_cast<size_t>(route[0])].position, wps[static_cast<size_t>(route[1])].position, t0,
                laneOffset);
    // Nothing left to drive to after Advance, pushed too far off the lane, or tipped over by more
    // than 60 degrees (up.y below 0.5). The path code below relies on this exit, as it needs two
    // points.
    if (route.size() < 2 || laneOffset > kLostOffLane || tr->up().y < 0.5f) {
        hold(TrafficCarState::Lost);
        return;
    }

    // The path ahead, from the car's own point on its lane.
    Path path;
    {
        const Vector3 a = wps[static_cast<size_t>(route[0])].position, b = wps[static_cast<size_t>(route[1])].position;
        // Clamped, so the path starts on the first segment even when the car is still short of
        // route[0].
        path.point[0] = a + (b - a) * std::clamp(t0, 0.f, 1.f);
        path.at[0] = 0.f;
        path.routeIndex[0] = 0;
        path.count = 1;
        for (size_t i = 1; i < route.size() && path.count < Path::kMax; ++i) {
            const Vector3 q = wps[static_cast<size_t>(route[i])].position;
            path.at[path.count] = path.at[path.count - 1] + Flat(q, path.point[path.count - 1]);
            path.point[path.count] = q;
            path.routeIndex[path.count] = static_cast<int>(i);
            ++path.count;
        }
    }
    const float length = path.at[path.count - 1];

    // Steering: towards a point a little ahead on the path.
    const float lookAhead = std::clamp(3.f + 0.6f * v, 4.f, 12.f);
    // The path's end serves as the target when the path is shorter than the look-ahead.
    Vector3 target = path.point[path.count - 1];
    for (int i = 1; i < path.count; ++i) {
        if (path.at[i] < lookAhead) continue;
        const float seg = path.at[i] - path.at[i - 1];
        // At 10 m/s the look-ahead is 9 m; between path points at 6 m and 16 m that gives f = 0.3.
        const float f = seg > 0.f ? (lookAhead - path.at[i - 1]) / seg : 1.f;
        target = path.point[i - 1] + (path.point[i] - path.point[i - 1]) * f;
        break;
    }
    const Vector3 local = tr->InverseTransformPoint(target);
    const float alpha = std::atan2(local.x, local.z);
    const float ld = std::max(Vector3(local.x, 0.f, local.z).magnitude(), 1.f);
    // The wheel angle whose arc passes through the target. A target 3 m to the right and 4 m ahead
    // has sin(alpha) = 0.6 and ld = 5, which gives about 32 degrees; with a steer lock of 40 the
    // input is 0.8. The 1 m floor on ld keeps a very near target from blowing the angle up.
    const float wheelDeg = std::atan(2.f * kWheelbase * std::sin(alpha) / ld) * Mathf::Rad2Deg;
    car->steerInput = Mathf::Clamp(wheelDeg / std::max(car->steerLock(), 1.f), -1.f, 1.f);

    // Speed: the street's, slower for turns, stopping for lines and cars in the way.
    const float a = std::max(comfortBrake, 0.5f);
    // The highest speed from which braking at a still gets down to vEnd within the distance: for a
    // stop in 6 m at 3 m/s^2 it is 6 m/s. A negative distance counts as zero and yields vEnd
    // itself.
    auto reachable = [&](float vEnd, float distance) {
        return std::sqrt(vEnd * vEnd + 2.f * a * std::max(0.f, distance));
    };
    float vt = cruiseSpeed / 3.6f;
    TrafficCarState why = TrafficCarState::Driving;
    for (int i = 1; i < path.count; ++i) {
        const TrafficWaypoint& w = wps[static_cast<size_t>(route[static_cast<size_t>(path.routeIndex[i])])];
        // The limit must hold when the front bumper gets to the point, not the car's middle. A
        // point limited to 18 km/h, 10.6 m ahead, leaves 8 m to brake and allows about 8.5 m/s
        // now. Zero means no limit.
        if (w.speedLimit > 0.f) vt = std::min(vt, reachable(w.speedLimit / 3.6f, path.at[i] - kHalfLength));
    }

    // Cars in the way: the nearest point of any car within reach of the path ahead, and the nearest
    // of those that stand (a junction is entered only with room beyond it for the car).
    float obstacleAt = 1e9f, standingAt = 1e9f;
    const ObjectId me = gameObject()->id();
    // Half the width of each of the two cars plus 0.2 m to spare.
    const float reach = kHalfWidth * 2.f + 0.2f;
    for (const TrafficObstacle& o : *ctx.obstacles) {
        // A cheap first cut: a car further away than the path is long, plus a car's length, cannot
        // touch the path.
        if (o.car == me || Flat(o.position, p) > length + 2.f * kHalfLength) continue;
        // Each car is tested as three circles of radius kHalfWidth along its length, centred at
        // -1.6, 0 and 1.6 m, so one standing across the lane is found too.
        for (float along : {-kHalfLength + kHalfWidth, 0.f, kHalfLength - kHalfWidth}) {
            const Vector3 q = o.position + o.forward * along;
            for (int i = 1; i < path.count; ++i) {
                float t, d;
                Project(q, path.point[i - 1], path.point[i], t, d);
                if (d > reach || t < 0.f || t > 1.f) continue;
                // The near edge of the circle, measured along the path from this car's middle. The
                // test below it drops circles whose centre is not ahead of the car.
                const float s = path.at[i - 1] + (path.at[i] - path.at[i - 1]) * t - kHalfWidth;
                if (s > -kHalfWidth) {
                    obstacleAt = std::min(obstacleAt, s);
                    if (o.speed < kMovingAway) standingAt = std::min(standingAt, s);
                }
                // The first segment that fits is the nearest one; a path that bends back past the
                // same car must not count it again.
                break;
            }
        }
    }
    // From the front bumper. A circle centred 15 m along the path has its edge at 14 m and leaves
    // a gap of 11.4 m; at 5 m/s, 2.5 m and 4 m come off that, and the remaining 4.9 m allow about
    // 5.4 m/s.
    const float obstacleGap = obstacleAt - kHalfLength;
    if (obstacleGap < 1e8f) {
        const float vObs = reachable(0.f, obstacleGap - standstillGap - headway * v);
        if (vObs < vt) {
            vt = vObs;
            why = TrafficCarState::Following;
        }
    }

    // The next junction: the line holds the car until its light and the cars in the junction let it in.
    IndicatorsOn indicators = IndicatorsOn::Off;
    // Stops one point short of the end, because the point after an entry tells which movement the
    // route takes.
    for (int i = 1; i + 1 < path.count; ++i) {
        const int wi = route[static_cast<size_t>(path.routeIndex[i])];
        const TrafficWaypoint& w = wps[static_cast<size_t>(wi)];
        const int movement = wps[static_cast<size_t>(route[static_cast<size_t>(path.routeIndex[i + 1])])].movement;
        // Once let in, the car no longer looks at the light or at other claims, so a change to
        // yellow cannot stop it halfway. Only the blinker is still set.
        if (claimedMovement >= 0 && movement == claimedMovement) {
            const int turn = ctx.graph->movements[static_cast<size_t>(movement)].turn;
            if (turn != 0) indicators = turn < 0 ? IndicatorsOn::Left : IndicatorsOn::Right;
            break;
        }
        if (!w.entry || movement < 0) continue;
        const TrafficMovement& m = ctx.graph->movements[static_cast<size_t>(movement)];
        if (m.turn != 0 && path.at[i] < 35.f) indicators = m.turn < 0 ? IndicatorsOn::Left : IndicatorsOn::Right;
        // The car aims to stop with its front bumper half a metre short of the line.
        const float toLine = path.at[i] - kHalfLength - 0.5f;
        // Deciding late keeps the junction free for others: at 10 m/s and 3 m/s^2 the check starts
        // about 20.7 m before the line, which is the braking distance plus 4 m.
        if (toLine > v * v / (2.f * a) + 4.f) break;  // not yet time to decide
        bool allowed = true;
        TrafficCarState held = TrafficCarState::GivingWay;
        if (const TrafficLight* light = w.light.get()) {
            const TrafficLightColor c = light->color();
            // Yellow stops the car only if 4.5 m/s^2 is enough. At 10 m/s that takes 11.1 m, so
            // with 15 m to the line it stops and with 8 m it goes on, still subject to the checks
            // below.
            if (c == TrafficLightColor::Red ||
                (c == TrafficLightColor::Yellow && toLine > v * v / (2.f * kYellowBrake))) {
                allowed = false;
                held = TrafficCarState::WaitingAtLight;
            }
        }
        auto& claims = (*ctx.claims)[static_cast<size_t>(m.junction)];
        if (allowed) {
            // Cars whose movements do not conflict may be in the junction together.
            for (const TrafficClaim& c : claims)
                if (c.car != me && std::find(m.conflicts.begin(), m.conflicts.end(), c.movement) != m.conflicts.end())
                    allowed = false;
        }
        // Room beyond the junction, so that it never stands in the middle of it.
        if (allowed) {
            // Falls back to the path's end when the route does not yet reach the movement's last
            // point.
            float exitAt = path.at[path.count - 1];
            for (int k = i + 1; k < path.count; ++k)
                if (route[static_cast<size_t>(path.routeIndex[k])] == m.waypoints.back()) {
                    exitAt = path.at[k];
                    break;
                }
            // With the exit at 30 m, a car slower than 3 m/s nearer than 36.2 m keeps this one
            // out. That includes cars queueing before the line, so only a car with a clear way to
            // the junction claims it.
            if (standingAt < exitAt + 2.f * kHalfLength + 1.f) allowed = false;
        }
        if (allowed) {
            claimedJunction = m.junction;
            claimedMovement = movement;
            // Entered at once, so a car driven later in the same step with the same lists already
            // sees it.
            claims.push_back({me, movement});
        } else {
            const float vLine = reachable(0.f, toLine);
            // The state names whatever limits the speed most: a car behind a queue at a red light
            // stays Following when the queue stops it sooner than the line does.
            if (vLine < vt) {
                vt = vLine;
                why = held;
            }
        }
        break;
    }
    car->indicatorsOn = indicators;

    // Pedals.
    const float err = vt - v;
    car->handbrakeInput = 0.f;
    // At rest both brakes hold the car, so that it does not creep.
    if (vt < 0.3f && v < 0.6f) {
        car->throttleInput = 0.f;
        car->brakeInput = 1.f;
        car->handbrakeInput = 1.f;
    } else if (err > 0.f) {
        // A shortfall of 1 m/s gives 0.6 throttle.
        car->throttleInput = Mathf::Clamp(0.25f + 0.35f * err, 0.f, 1.f);
        car->brakeInput = 0.f;
    } else if (err < -0.6f) {
        car->throttleInput = 0.f;
        // An excess of 2 m/s gives 0.6 brake. Excesses up to 0.6 m/s fall through to coasting,
        // which keeps the pedals from flickering around the target speed.
        car->brakeInput = Mathf::Clamp(-0.3f * err, 0.1f, 1.f);
    } else {
        car->throttleInput = car->brakeInput = 0.f;
    }
    state = why;
    const bool held = why == TrafficCarState::WaitingAtLight || why == TrafficCarState::GivingWay;
    // Time in a queue counts as stuck; moving, or being held by a light or a junction, sets it
    // back to zero.
    stuckSeconds = v < 0.3f && !held ? stuckSeconds + ctx.dt : 0.f;
}

std::string TrafficCar::InspectState() const {
    auto* kit = VehicleSceneManager::Instance();
    const CarController* player = kit ? kit->activePlayerVehicle.get() : nullptr;
    if (!player) return {};
    const float distance = Vector3::Distance(player->transform()->position(), transform()->position());
    if (distance > kShownWithin) return {};
    const CarController* car = GetComponent<CarController>();
    const int kmh = car ? Mathf::RoundToInt(std::fabs(car->speed)) : 0;
    std::string what;
    switch (state) {
        case TrafficCarState::Parked:
            what = "car";
            break;  // another peer's traffic drives it
        case TrafficCarState::WaitingAtLight:
            what = "waiting at the light";
            break;
        case TrafficCarState::GivingWay:
            what = "giving way";
            break;
        case TrafficCarState::Following:
            what = kmh < 1 ? "queueing" : "following " + std::to_string(kmh) + " km/h";
            break;
        case TrafficCarState::Lost:
            what = "off its lane";
            break;
        default:
            what = "driving " + std::to_string(kmh) + " km/h";
            break;
    }
    // Where it is as seen from the player's seat.
    const Vector3 rel = player->transform()->InverseTransformPoint(transform()->position());
    // The larger of the two offsets names the side: 3 m to the right and 8 m back reads "behind".
    const char* where = std::fabs(rel.z) >= std::fabs(rel.x) ? (rel.z >= 0.f ? "ahead" : "behind")
                                                             : (rel.x > 0.f ? "to the right" : "to the left");
    std::string line = "traffic " + what + ", " + std::to_string(Mathf::RoundToInt(distance)) + " m " + where;
    // The lights as this peer shows them; on another peer's copy they are what the network gave.
    std::string lit;
    if (const auto* lights = GetComponent<TrafficCarLights>())
        for (int i = 0; i < TrafficCarLights::kGroups; ++i)
            if (const GameObject* g = lights->Group(i); g && g->activeSelf())
                lit += (lit.empty() ? "; lit: " : ", ") + std::string(TrafficCarLights::kNames[i]);
    return line + lit;
}

void TrafficCarLights::LateUpdate() {
    const auto* car = GetComponent<CarController>();
    // A car whose driver is off here (a copy of another peer's car) keeps the lights it is given.
    if (!car || !car->enabled()) return;
    // Headlights and tail lights switch together, on either beam.
    const bool lit = car->lowBeamHeadLightsOn || car->highBeamHeadLightsOn;
    // The order must match groups and kNames. Drive never brakes with less than 0.18, so its
    // braking always passes the brake lights' threshold of 0.1.
    const bool on[kGroups] = {
        lit,
        car->direction<0, lit, car->brakeInput> 0.1f,
        car->indicatorsOn == IndicatorsOn::Left || car->indicatorsOn == IndicatorsOn::All,
        car->indicatorsOn == IndicatorsOn::Right || car->indicatorsOn == IndicatorsOn::All,
    };
    // Only a group whose state differs is switched; empty slots are skipped.
    for (int i = 0; i < kGroups; ++i)
        if (GameObject* g = groups[i].get(); g && g->activeSelf() != on[i]) g->SetActive(on[i]);
}

}  // namespace engine
