/*
 * Fits the spot's trigger and outline once to the first active player car, then judges each car
 * body staying inside. Update picks the car and SetTrigger applies its footprint; Holds reuses the
 * same arithmetic through BoxFor. OnTriggerStay checks the corners, sets the colour and branches
 * on IsOffline: offline it reports straight to the level rules, online a win also needs the local
 * player's car at rest with NGear and canControl set. The car's markers must be children 0 to 3 of
 * "Dimensions", in the order front right, front left, rear right, rear left.
 */
#include "levels/ParkingTarget.hpp"

#include <cmath>

#include "core/AnalyticsManager.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "levels/LevelManager.hpp"
#include "online/ClientInstance.hpp"
#include "online/GameManager.hpp"
#include "online/Test.hpp"

using engine::CarController;
using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

engine::Transform* DimensionsOf(const CarController* car) {
    return car ? car->transform()->Find("Dimensions") : nullptr;
}

void ReportToRules(bool state, float percent) {
    if (LevelManager::instance) LevelManager::instance->SetParkedState(state, percent);
}

// Angle between two rotations in degrees; rotations equal within the engine's tolerance give 0.
float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negation are the same rotation, hence the absolute dot product; the min
    // keeps rounding from pushing acos outside its domain. A dot of 0.7071 gives 2 * 45 = 90
    // degrees.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot > 1.f - 0.000001f) return 0.f;
    return 2.f * std::acos(std::min(std::fabs(dot), 1.f)) * 57.29578f;
}

// A ratio above 100 counts as far below it as it is above.
float Fold(float v) { return v > 100.f ? 100.f - (v - 100.f) : v; }

}  // namespace

void ParkingTarget::Start() {
    if (targetLine) targetLine->material()->SetMainColor(incorrectColor);
    if (BgSurface && BgSurface->sharedMaterial())
        BgSurface->sharedMaterial()->SetMainColor({incorrectColor.r, incorrectColor.g, incorrectColor.b, alpha});
    sceneManager = engine::VehicleSceneManager::Instance();
    IsOffline = PrefKeys::IsOffline.Has();
}

void ParkingTarget::Update() {
    if (isCarSetted) return;
    CarController* active = sceneManager ? sceneManager->activePlayerVehicle.get() : nullptr;
    if (active) {
        carController = active;
        // Once this is set Update returns early, so a later change of vehicle does not resize the
        // spot.
        isCarSetted = true;
        SetTrigger();
    } else if (IsOffline) {
        carController = active;
    }
}

namespace {

// The spot's corner markers for a car with these markers: front right, front left, rear right,
// rear left, each pushed out by the margin.
std::array<Vector3, 4> SpotCorners(const Transform& dims, engine::Vector2 margin) {
    Vector3 c[4];
    for (int i = 0; i < 4; ++i) c[i] = dims.GetChild(i)->localPosition;
    // Right markers are expected at positive x and front ones at positive z, so the margin is
    // added there and subtracted on the opposite side: with a margin of 0.3, x 0.9 becomes 1.2 and
    // x -0.9 becomes -1.2.
    const float sx = margin.x, sy = margin.y;
    return {Vector3{c[0].x + sx, 0, c[0].z + sy}, Vector3{c[1].x - sx, 0, c[1].z + sy},
            Vector3{c[2].x + sx, 0, c[2].z - sy}, Vector3{c[3].x - sx, 0, c[3].z - sy}};
}

bool HasCorners(const Transform* dims) { return dims && dims->childCount() >= 4; }

}  // namespace

void ParkingTarget::BoxFor(const Transform& dims, Vector3& center, Vector3& size) const {
    const std::array<Vector3, 4> d = SpotCorners(dims, triggerSensibility);
    // Adding absolute values gives the span only while the markers lie on both sides of the car's
    // origin. With front z 2.2 and rear z -1.8 the length is 4.0 and the centre 2.2 - 2.0 = 0.2,
    // so an off-centre origin is kept. Height and y centre come from the existing box.
    const float width = std::fabs(d[0].x) + std::fabs(d[1].x);
    const float length = std::fabs(d[0].z) + std::fabs(d[2].z);
    const auto* box = GetComponent<engine::BoxCollider>();
    center = {d[0].x - width / 2.f, box ? box->center.y : 0.f, d[0].z - length / 2.f};
    size = {width, box ? box->size.y : 0.f, length};
}

void ParkingTarget::SetTrigger() {
    Transform* dims = DimensionsOf(carController.get());
    if (!HasCorners(dims)) {
        engine::Debug::Log("No dimensions");
        return;
    }
    const std::array<Vector3, 4> d = SpotCorners(*dims, triggerSensibility);
    for (int i = 0; i < 4; ++i)
        if (dimensionsTransform[i]) dimensionsTransform[i]->localPosition = d[i];
    // Index order would cross the spot diagonally; 0, 1, 3, 2 follows its edge, and repeating 0
    // closes the outline.
    if (targetLine) targetLine->SetPositions({d[0], d[1], d[3], d[2], d[0]});
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        Vector3 center, size;
        BoxFor(*dims, center, size);
        box->center = center;
        box->size = size;
    }
}

bool ParkingTarget::Holds(const CarController* car, float tolerance) const {
    Transform* dims = DimensionsOf(car);
    if (!HasCorners(dims) || !GetComponent<engine::BoxCollider>()) return false;
    Vector3 center, size;
    // The area is worked out from this car's own markers instead of the collider, which is sized
    // to the car that was active first on this peer.
    BoxFor(*dims, center, size);
    engine::Bounds area = engine::WorldBoundsOfBox(*transform(), center, size);
    area.extents += Vector3{tolerance, tolerance, tolerance};
    for (int i = 0; i < 4; ++i)
        if (!area.Contains(dims->GetChild(i)->position())) return false;
    return true;
}

void ParkingTarget::ShowColor(Color c) {
    if (targetLine) targetLine->material()->SetMainColor(c);
    if (BgSurface && BgSurface->sharedMaterial()) BgSurface->sharedMaterial()->SetMainColor({c.r, c.g, c.b, alpha});
}

bool ParkingTarget::AllCornersInside(CarController* car) const {
    Transform* dims = DimensionsOf(car);
    auto* box = GetComponent<engine::BoxCollider>();
    if (!HasCorners(dims) || !box) return false;
    const engine::Bounds area = box->bounds();
    bool inside = true;
    for (int i = 0; i < 4; ++i) inside = area.Contains(dims->GetChild(i)->position()) && inside;
    return inside;
}

void ParkingTarget::OnTriggerStay(engine::Collider* other) {
    if (!other->CompareTag("Player") || other->name() != "Body") return;
    CarController* inTrigger = other->GetComponentInParent<CarController>();
    if (!inTrigger) return;

    if (!AllCornersInside(inTrigger)) {
        ShowColor(incorrectColor);
        ReportToRules(false, 0.f);
        if (CarController* judged = IsOffline ? carController.get() : inTrigger) judged->SetParkedState(false);
        return;
    }

    ShowColor(correctColor);
    // Accuracy is measured for the player's own car, looked up again on each call, since online
    // the body in the trigger may belong to someone else.
    if (IsOffline) {
        carController = sceneManager ? sceneManager->activePlayerVehicle.get() : nullptr;
    } else {
        ClientInstance* local = ClientInstance::LocalPlayer();
        carController = local ? local->carController.get() : nullptr;
    }
    currentPercent = GetPercent();

    if (IsOffline) {
        ReportToRules(true, currentPercent);
        if (carController) carController->SetParkedState(true);
        SendLevelCompletedOnce();
        return;
    }

    // Online only the local player's own car can claim the spot.
    Test* player = inTrigger->GetComponentInParent<Test>();
    if (!player || !player->hasAuthority()) return;
    const bool stopped = inTrigger->speed < 0.1f;
    if (stopped) inTrigger->SetParkedState(true);
    if (stopped && inTrigger->NGear && inTrigger->canControl) {
        ReportToRules(true, currentPercent);
        if (GameManager::Singleton && ClientInstance::LocalPlayer())
            GameManager::Singleton->Win(ClientInstance::LocalPlayer()->netId());
        if (LevelManager::instance) LevelManager::instance->finished = true;
    }
}

void ParkingTarget::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (CarController* car = other->GetComponentInParent<CarController>()) car->SetParkedState(false);
    ShowColor(incorrectColor);
    ReportToRules(false, 0.f);
}

void ParkingTarget::SendLevelCompletedOnce() {
    AnalyticsManager* analytics = AnalyticsManager::Instance.get();
    // Without an analytics object the flag stays false, so a later call can still send the event.
    if (!analytics || analyticsOk) return;
    analyticsOk = true;
    analytics->LevelCompleted(PrefKeys::currentLevel.Get());
}

float ParkingTarget::GetPercent() {
    if (!carController) return 0.f;
    const Transform* car = carController->transform();
    const Transform* spot = transform();
    return PercentOf(car->position(), car->rotation(), spot->position(), spot->rotation());
}

float ParkingTarget::PercentOf(Vector3 carPosition, Quaternion carRotation, Vector3 spotPosition,
                               Quaternion spotRotation) {
    // The position terms are ratios of world coordinates, undefined on the x = 0 and z = 0 planes.
    if (spotPosition.x == 0.f || spotPosition.z == 0.f) return 0.f;
    // The angle term ends up as 100 when aligned, 10 at 90 degrees and 80 at 180. For an aligned
    // car at x 10, z 21 and a spot at x 10, z 20, the z ratio of 105 folds to 95, and the result
    // is (100 + 95 + 100) / 3 = 98.3.
    const float a = AngleBetween(carRotation, spotRotation) - 100.f;
    const float z = Fold(carPosition.z * 100.f / spotPosition.z);
    const float x = Fold(carPosition.x * 100.f / spotPosition.x);
    const float result = std::fabs((std::fabs(a) + z + x) / 3.f);
    // A tiny spot coordinate can overflow a ratio to infinity, which the min below would turn into
    // a full 100.
    if (!std::isfinite(result)) return 0.f;
    return std::min(result, 100.f);
}
