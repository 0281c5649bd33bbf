#include "app/runner/ShowMap.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/TopView.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/ParkingTarget.hpp"
#include "online/ClientInstance.hpp"

using namespace engine;

namespace runner {
namespace {

constexpr char kSolid = '#';
constexpr char kOtherCar = 'c';    // traffic and every other car
constexpr char kSpotOpen = ':';    // the car is not wholly inside
constexpr char kSpotInside = '=';  // all four corners of the car are inside
// What stands on the ground around the car, up to above its roof; the ground itself is left out.
constexpr float kAboveGround = 0.02f, kBandHeight = 3.f;

// Degrees clockwise from north (+z) of the car's forward direction, 0..359.
int HeadingOf(const Transform& t) {
    const Vector3 f = t.forward();
    const int d = static_cast<int>(std::lround(std::atan2(f.x, f.z) * Mathf::Rad2Deg));
    return (d % 360 + 360) % 360;
}

char ArrowOf(int heading) { return "^>v<"[((heading + 45) / 90) % 4]; }

const char* CompassOf(float degrees) {
    static const char* const names[] = {"north", "north-east", "east", "south-east",
                                        "south", "south-west", "west", "north-west"};
    const int i = static_cast<int>(std::lround(degrees / 45.f)) % 8;
    return names[(i + 8) % 8];
}

bool OfCar(const Collider& c, const CarController& car) {
    return c.transform() == car.transform() || c.transform()->IsChildOf(car.transform());
}

// The height of the ground under the car: the highest top under its centre that is not above the
// car's origin, where a car model stands on the ground, or above the bottom of its body: a heavy
// car's springs let its origin sink below the ground it stands on.
float GroundUnder(const CarController& car) {
    const Vector3 at = car.transform()->position();
    float bottom = Physics::Infinity;
    for (const Collider* c : car.GetComponentsInChildren<Collider>())
        if (!c->isTrigger && c->enabled()) bottom = std::min(bottom, c->bounds().min().y);
    const float reach = std::isfinite(bottom) ? std::max(at.y, bottom) : at.y;
    float ground = -Physics::Infinity;
    ForEachLoadedObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (const Collider* c : go->GetComponents<Collider>()) {
            if (c->isTrigger || !c->enabled() || OfCar(*c, car)) continue;
            const Bounds b = c->bounds();
            const bool under = at.x >= b.min().x && at.x <= b.max().x && at.z >= b.min().z && at.z <= b.max().z;
            if (under && b.max().y <= reach + 0.1f) ground = std::max(ground, b.max().y);
        }
    });
    return std::isfinite(ground) ? ground : at.y;
}

// The spot's outline in world space, as the line renderer holds it.
std::vector<Vector3> OutlineOf(const LineRenderer& line) {
    std::vector<Vector3> points;
    for (const Vector3& p : line.positions)
        points.push_back(line.useWorldSpace ? p : line.transform()->TransformPoint(p));
    return points;
}

std::string OneDecimal(float v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << v;
    return s.str();
}

}  // namespace

bool CarInside(const ParkingTarget& spot) {
    if (!spot.targetLine) return false;
    // The outline takes the correct colour while all four corners stand inside.
    const MaterialPtr look = spot.targetLine->sharedMaterial();
    return look && look->color() == spot.correctColor && spot.correctColor != spot.incorrectColor;
}

std::optional<SpotState> ReadSpot() {
    for (ParkingTarget* spot : FindObjectsOfType<ParkingTarget>()) {
        if (!spot->targetLine) continue;
        const bool inside = CarInside(*spot);
        return SpotState{inside, inside ? spot->currentPercent : 0.f};
    }
    return std::nullopt;
}

void PrintMap(std::ostream& out, float width, int columns) {
    Scene* scene = SceneManager::GetActiveScene();
    VehicleSceneManager* kit = VehicleSceneManager::Instance();
    CarController* car = kit ? kit->activePlayerVehicle.get() : nullptr;
    // Online the kit takes the car only once the match starts; in the lobby it is this peer's own.
    if (!car)
        if (ClientInstance* me = ClientInstance::LocalPlayer()) car = me->carController.get();
    if (!car) {
        out << "map: no player car in " << (scene ? scene->name() : "(no scene)") << "\n";
        return;
    }
    const Vector3 at = car->transform()->position();
    const int heading = HeadingOf(*car->transform());
    const char arrow = ArrowOf(heading);
    TopView view(at, width, columns);
    bool otherCars = false;
    view.FillSolids(GroundUnder(*car) + kAboveGround, kBandHeight, [car, &otherCars](const Collider& c) {
        if (OfCar(c, *car)) return '\0';
        if (!c.GetComponentInParent<CarController>()) return kSolid;
        otherCars = true;
        return kOtherCar;
    });

    std::string spotLine;
    for (ParkingTarget* spot : FindObjectsOfType<ParkingTarget>()) {
        if (!spot->targetLine) continue;
        const bool inside = CarInside(*spot);
        const char glyph = inside ? kSpotInside : kSpotOpen;
        const std::vector<Vector3> outline = OutlineOf(*spot->targetLine);
        for (size_t i = 1; i < outline.size(); ++i) view.Line(outline[i - 1], outline[i], glyph);
        const Vector3 p = spot->transform()->position();
        if (!spotLine.empty()) continue;  // the legend tells of the first spot
        if (view.Contains(p)) {
            spotLine = std::string("  spot ") + std::string(4, glyph) +
                       (inside ? " all four corners of the car inside" : " the car is not inside");
        } else {
            const float away = std::hypot(p.x - at.x, p.z - at.z);
            float bearing = std::atan2(p.x - at.x, p.z - at.z) * Mathf::Rad2Deg;
            if (bearing < 0.f) bearing += 360.f;
            spotLine = "  spot " + std::to_string(static_cast<int>(std::lround(away))) + " m " + CompassOf(bearing) +
                       ", off the map (show map " + std::to_string(static_cast<int>(std::ceil(2.f * away + 10.f))) +
                       " takes it in)";
        }
    }
    if (spotLine.empty()) spotLine = "  no parking spot";
    // The car last, over the spot it stands in.
    for (const Collider* c : car->GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        Vector3 centre, size;
        c->LocalBox(centre, size);
        view.FillBox(*c->transform(), centre, size, arrow);
    }

    out << "map: " << (scene ? scene->name() : "(no scene)") << ", " << OneDecimal(width)
        << " m across around the car at (" << OneDecimal(at.x) << ", " << OneDecimal(at.z) << "), north up\n"
        << view.Framed() << "  " << ScaleBar(view) << "   " << kSolid << " walls and props   "
        << (otherCars ? std::string(1, kOtherCar) + " other cars   " : std::string()) << arrow << " the car, heading "
        << heading << " (" << CompassOf(static_cast<float>(heading)) << ")\n"
        << spotLine << "\n";
    out.flush();
}

}  // namespace runner
