/*
 * Builds the road graphs that traffic cars drive on: a two-lane ring for the yard, and a grid of
 * streets with junctions and signals for the city. Points are added to a TrafficWaypoints graph,
 * which names them by index, and are linked in driving order, each lane lying to the right of its
 * street's middle. The city takes three passes, because each links to points of an earlier one:
 * stop lines, then streets, then the ways across junctions. Both builders call Prepare() last and
 * return a component that lives under the scene object "Traffic".
 */
#include "scenes/CityTraffic.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/render/Light.hpp"
#include "engine/traffic/TrafficIntersection.hpp"
#include "engine/traffic/TrafficLight.hpp"
#include "online/NetworkTrafficLight.hpp"
#include "online/TrafficData.hpp"
#include "scenes/SceneBuild.hpp"

namespace scenes {

using engine::GameObject;
using engine::TrafficWaypoints;
using engine::Vector3;

namespace {

constexpr int kStreets = static_cast<int>(std::size(kCityStreets));
// Has to agree with the spacing in kCityStreets: street points are measured with it, while
// junction centres come from the array.
constexpr float kStreetPitch = 50.f;
constexpr float kEntry = 12.f;    // stop lines, metres from a junction's middle
constexpr float kBoxEdge = 10.f;  // half the width of a street
constexpr float kExit = 13.f;     // a car has left the junction here
constexpr float kRightTurnKmh = 15.f, kLeftTurnKmh = 20.f;

// North, east, south, west: the way out of a junction along each of its arms.
const Vector3 kArms[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
const char* const kArmNames[4] = {"N", "E", "S", "W"};

// A quarter turn clockwise seen from above: north {0,0,1} gives east {1,0,0}. A flat unit vector
// stays a unit vector, so the result can be scaled in metres.
Vector3 RightOf(Vector3 d) { return {d.z, 0.f, -d.x}; }
int Opposite(int arm) { return (arm + 2) % 4; }

// One crossing of the grid. The arrays share the arm order of kArms, and entry and street keep -1
// where the town's edge leaves no arm, so test arm[a] before using them as indices.
struct Junction {
    Vector3 centre;
    bool arm[4] = {false, false, false, false};
    int index = -1;
    std::array<int, 4> entry{-1, -1, -1, -1};   // stop line of the cars coming in along each arm
    std::array<int, 4> street{-1, -1, -1, -1};  // first street point after leaving along each arm
};

// Quadratic curve that leaves a heading for k and reaches b coming from k. With k where two lanes
// cross, it joins both without a kink.
Vector3 Bezier(Vector3 a, Vector3 k, Vector3 b, float t) {
    const float u = 1.f - t;
    return a * (u * u) + k * (2.f * u * t) + b * (t * t);
}

GameObject* Lamp(engine::Transform* parent, const char* name, float y, engine::Color color, bool lit) {
    GameObject* lamp = AddNode(parent, name, {0.f, y, 0.f});
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = color;
    light->range = 4.f;
    lamp->SetActive(lit);
    return lamp;
}

engine::TrafficLight* AddLight(engine::Transform* junction, int arm, Vector3 centre) {
    const Vector3 in = -kArms[arm];
    // The post stands level with the stop line, on the arriving driver's right and 2 m inside the
    // street's edge. For the north arm that is 12 m north and 8 m west of the middle.
    const Vector3 at = centre + kArms[arm] * kEntry + RightOf(in) * (kBoxEdge - 2.f);
    GameObject* go = AddNode(junction, kArmNames[arm], at - centre);
    auto* light = go->AddComponent<engine::TrafficLight>();
    light->group = arm % 2;  // north and south go together, east and west together
    const bool green = light->group == 0;
    light->greenLight = Lamp(go->transform(), "Green", 3.f, engine::Color::green(), green);
    light->yellowLight = Lamp(go->transform(), "Yellow", 3.4f, engine::Color::yellow(), false);
    light->redLight = Lamp(go->transform(), "Red", 3.8f, engine::Color::red(), !green);
    // Online, the host's lamps reach every client.
    go->AddComponent<engine::net::NetworkIdentity>();
    // Refers to the same three lamp objects as the TrafficLight, so both components act on one set
    // of lamps.
    auto* net = go->AddComponent<NetworkTrafficLight>();
    net->greenLight = light->greenLight;
    net->redLight = light->redLight;
    net->yellowLight = light->yellowLight;
    return light;
}

// One lane once round a loop of corners (in driving order, right-angled), its middle `kLaneOffset`
// to the right of the loop's line; cars may appear along the straights.
void AddLoopLane(TrafficWaypoints& g, const std::vector<Vector3>& corners) {
    const size_t n = corners.size();
    auto dir = [&](size_t i) { return (corners[(i + 1) % n] - corners[i]).normalized(); };
    // At a right angle the two sideways offsets are perpendicular, so their sum lands where the
    // incoming and outgoing lanes cross. Adding n before subtracting 1 keeps the unsigned index
    // from wrapping at corner 0.
    auto lanePoint = [&](size_t i) {
        return corners[i] + (RightOf(dir((i + n - 1) % n)) + RightOf(dir(i))) * kLaneOffset;
    };
    constexpr float kCornerCut = 8.f, kSpacing = 10.f, kCornerKmh = 20.f;
    int first = -1, prev = -1;
    auto add = [&](Vector3 p, bool spawn, float limit) {
        const int w = g.Add(p);
        g.waypoints[static_cast<size_t>(w)].spawn = spawn;
        g.waypoints[static_cast<size_t>(w)].speedLimit = limit;
        if (prev >= 0) g.Link(prev, w);
        if (first < 0) first = w;
        prev = w;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = lanePoint(i), b = lanePoint((i + 1) % n), d = dir(i);
        const float length = Vector3::Distance(a, b) - 2.f * kCornerCut;
        // The straight is divided evenly: 74 m gives 7 steps, so 8 points about 10.6 m apart. The
        // minimum of 1 prevents a division by zero on straights under 10 m.
        const int steps = std::max(1, static_cast<int>(length / kSpacing));
        for (int k = 0; k <= steps; ++k)
            add(a + d * (kCornerCut + length * static_cast<float>(k) / static_cast<float>(steps)), true, 0.f);
        const Vector3 next = dir((i + 1) % n);
        // The curve's ends, t = 0 and t = 1, are left out because the straights on either side
        // already placed points there.
        for (float t : {0.25f, 0.5f, 0.75f})
            add(Bezier(b - d * kCornerCut, b, b + next * kCornerCut, t), false, kCornerKmh);
    }
    // Closes the ring; without this link the lane would end after the last corner.
    g.Link(prev, first);
}

}  // namespace

TrafficWaypoints* BuildYardRoad() {
    static const auto asphalt = engine::MakeMaterial("YardRoad", {0.2f, 0.2f, 0.22f});
    GameObject* root = GameObject::Create("Traffic");
    root->AddComponent<TrafficData>();
    constexpr float x0 = -30.f, x1 = 60.f, z0 = -25.f, z1 = 80.f, width = 12.f;
    // Drawn only: the cars run on the ground under it.
    AddBox(root->transform(), "Road South", {(x0 + x1) / 2.f, 0.01f, z0}, {x1 - x0 + width, 0.02f, width}, asphalt,
           false);
    // The extra width makes the strips overlap at the corners: 90 m between the middles becomes
    // 102 m, from x = -36 to 66.
    AddBox(root->transform(), "Road North", {(x0 + x1) / 2.f, 0.01f, z1}, {x1 - x0 + width, 0.02f, width}, asphalt,
           false);
    AddBox(root->transform(), "Road West", {x0, 0.01f, (z0 + z1) / 2.f}, {width, 0.02f, z1 - z0 + width}, asphalt,
           false);
    AddBox(root->transform(), "Road East", {x1, 0.01f, (z0 + z1) / 2.f}, {width, 0.02f, z1 - z0 + width}, asphalt,
           false);
    auto* graph = AddNode(root->transform(), "Waypoints")->AddComponent<TrafficWaypoints>();
    const std::vector<Vector3> anticlockwise{{x0, 0.f, z0}, {x1, 0.f, z0}, {x1, 0.f, z1}, {x0, 0.f, z1}};
    AddLoopLane(*graph, anticlockwise);
    // Reversing the corners also swaps the side the lane offset falls on: the first lane runs
    // outside the line, this one inside. Nothing links the two.
    AddLoopLane(*graph, {anticlockwise.rbegin(), anticlockwise.rend()});
    graph->Prepare();
    return graph;
}

TrafficWaypoints* BuildCityTraffic() {
    GameObject* root = GameObject::Create("Traffic");
    root->AddComponent<TrafficData>();
    GameObject* lanes = AddNode(root->transform(), "Waypoints");
    auto* graph = lanes->AddComponent<TrafficWaypoints>();
    GameObject* junctionsRoot = AddNode(root->transform(), "Junctions");

    std::vector<Junction> junctions(static_cast<size_t>(kStreets * kStreets));
    // Row by row, with lights using the same index. The vector has its full size from the start,
    // so references into it stay valid.
    auto at = [&](int ix, int iz) -> Junction& { return junctions[static_cast<size_t>(iz * kStreets + ix)]; };
    std::vector<std::array<engine::TrafficLight*, 4>> lights(junctions.size(), {nullptr, nullptr, nullptr, nullptr});

    // Junctions, their lights in the middle of the town, and the stop line of every approach.
    for (int iz = 0; iz < kStreets; ++iz) {
        for (int ix = 0; ix < kStreets; ++ix) {
            Junction& j = at(ix, iz);
            j.centre = {kCityStreets[ix], 0.f, kCityStreets[iz]};
            // Streets stop at the outermost junctions: ix = 0, iz = 0 has only its north and east
            // arms.
            j.arm[0] = iz + 1 < kStreets;
            j.arm[1] = ix + 1 < kStreets;
            j.arm[2] = iz > 0;
            j.arm[3] = ix > 0;
            engine::TrafficIntersection* signals = nullptr;
            if (std::abs(j.centre.x) <= kLightsWithin && std::abs(j.centre.z) <= kLightsWithin) {
                GameObject* go = AddNode(junctionsRoot->transform(),
                                         "Junction " + std::to_string(static_cast<int>(j.centre.x)) + "," +
                                             std::to_string(static_cast<int>(j.centre.z)),
                                         j.centre);
                // Outside kLightsWithin, signals and the junction's lights stay null and are
                // passed to the graph that way. The offset below gives, for ix = 2 and iz = 3, (10
                // + 27) % 28 = 9.
                signals = go->AddComponent<engine::TrafficIntersection>();
                // Neighbouring junctions do not all turn green together.
                signals->offset = static_cast<float>((ix * 5 + iz * 9) % 28);
                for (int a = 0; a < 4; ++a) {
                    auto* light = AddLight(go->transform(), a, j.centre);
                    signals->lights.emplace_back(light);
                    lights[static_cast<size_t>(iz * kStreets + ix)][static_cast<size_t>(a)] = light;
                }
            }
            j.index = graph->AddJunction(signals);
            for (int a = 0; a < 4; ++a) {
                if (!j.arm[a]) continue;
                const Vector3 in = -kArms[a];
                j.entry[static_cast<size_t>(a)] = graph->Add(j.centre - in * kEntry + RightOf(in) * kLaneOffset);
            }
        }
    }

    // The streets between neighbouring junctions: two points each way, where cars may appear.
    for (int iz = 0; iz < kStreets; ++iz) {
        for (int ix = 0; ix < kStreets; ++ix) {
            Junction& j = at(ix, iz);
            for (int a = 0; a < 4; ++a) {
                if (!j.arm[a]) continue;
                const Vector3 e = kArms[a];
                // The components of e are exactly -1, 0 or 1, so they double as grid steps; the
                // arm test above keeps the neighbour inside the grid.
                const Junction& next = at(ix + static_cast<int>(e.x), iz + static_cast<int>(e.z));
                const Vector3 lane = RightOf(e) * kLaneOffset;
                const int m1 = graph->Add(j.centre + e * (kStreetPitch * 0.4f) + lane);
                const int m2 = graph->Add(j.centre + e * (kStreetPitch * 0.6f) + lane);
                graph->waypoints[static_cast<size_t>(m1)].spawn = true;
                graph->waypoints[static_cast<size_t>(m2)].spawn = true;
                graph->Link(m1, m2);
                // Leaving by the east arm means arriving on the neighbour's west arm, hence
                // Opposite. The neighbour may come later in this loop, which is why all stop lines
                // are made beforehand.
                graph->Link(m2, next.entry[static_cast<size_t>(Opposite(a))]);
                j.street[static_cast<size_t>(a)] = m1;
            }
        }
    }

    // The ways across each junction: straight on, right and left (no U-turns).
    for (size_t n = 0; n < junctions.size(); ++n) {
        const Junction& j = junctions[n];
        const Vector3 c = j.centre;
        for (int a = 0; a < 4; ++a) {
            if (!j.arm[a]) continue;
            const Vector3 d = -kArms[a], r = RightOf(d);
            std::vector<std::vector<int>> ways;
            for (int b = 0; b < 4; ++b) {
                if (b == a || !j.arm[b]) continue;
                const Vector3 e = kArms[b];
                const Vector3 out = c + e * kExit + RightOf(e) * kLaneOffset;
                std::vector<int> way;
                // Going straight on needs no curve, so such a way holds just its exit point.
                const bool straight = e == d;
                if (!straight) {
                    const bool right = e == r;
                    const Vector3 p0 = c - d * kBoxEdge + r * kLaneOffset;
                    const Vector3 p1 = c + e * kBoxEdge + RightOf(e) * kLaneOffset;
                    // The control point is where the two lanes cross. Arriving from the north, a
                    // right turn bends north-west of the middle and a left turn south-west of it,
                    // which makes the left turn wider.
                    const Vector3 k = c + r * kLaneOffset + d * (right ? -kLaneOffset : kLaneOffset);
                    for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
                        const int w = graph->Add(Bezier(p0, k, p1, t));
                        graph->waypoints[static_cast<size_t>(w)].speedLimit = right ? kRightTurnKmh : kLeftTurnKmh;
                        if (!way.empty()) graph->Link(way.back(), w);
                        way.push_back(w);
                    }
                }
                const int x = graph->Add(out);
                if (!way.empty()) graph->Link(way.back(), x);
                way.push_back(x);
                // Each way has an exit point of its own, and those leaving by the same arm merge
                // at its first street point.
                graph->Link(x, j.street[static_cast<size_t>(b)]);
                ways.push_back(std::move(way));
            }
            // The stop line is not linked to the ways here; the graph receives both, with the
            // light that governs them.
            graph->AddApproach(j.index, j.entry[static_cast<size_t>(a)], lights[n][static_cast<size_t>(a)], ways);
        }
    }
    graph->Prepare();
    return graph;
}

}  // namespace scenes
