/*
 * Encloses a rotated, scaled local box in a world-axis box, taking absolute scales so that
 * mirrored objects still get non-negative extents.
 */
#include "engine/physics/Bounds.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"

namespace engine {

Bounds WorldBoundsOfBox(const Transform& t, Vector3 localCentre, Vector3 localSize) {
    Vector3 s = t.lossyScale();
    Vector3 half{std::fabs(localSize.x * s.x) * 0.5f, std::fabs(localSize.y * s.y) * 0.5f,
                 std::fabs(localSize.z * s.z) * 0.5f};
    Quaternion q = t.rotation();
    Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    Bounds b;
    b.center = t.TransformPoint(localCentre);
    // Each world extent sums the absolute shares of the three rotated half edges: halves 1 and 1
    // turned 45 degrees about z reach about 1.41 in x and y.
    b.extents = {std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
                 std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
                 std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
    return b;
}

}  // namespace engine
