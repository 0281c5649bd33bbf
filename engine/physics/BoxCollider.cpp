#include "engine/physics/BoxCollider.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"

namespace engine {

Bounds BoxCollider::bounds() const { return WorldBoundsOfBox(*transform(), center, size); }

Vector3 BoxCollider::ClosestPoint(Vector3 position) const {
    // In the box's own frame the nearest point is the position clamped to the half extents.
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    Vector3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    Quaternion q = t->rotation();
    Vector3 c = t->TransformPoint(center);
    Vector3 local = Quaternion::Inverse(q) * (position - c);
    Vector3 clamped{Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y),
                    Mathf::Clamp(local.z, -half.z, half.z)};
    if (clamped == local) return position;
    return c + q * clamped;
}

}  // namespace engine
