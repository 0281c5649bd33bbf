#pragma once
// A box collider: a centre and a size in its object's local frame, scaled with the object.
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
public:
    ENGINE_COMPONENT(BoxCollider)

    Vector3 center;
    Vector3 size = Vector3::one();

    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 position) const override;
    void LocalBox(Vector3& c, Vector3& s) const override {
        c = center;
        s = size;
    }
};

}  // namespace engine
