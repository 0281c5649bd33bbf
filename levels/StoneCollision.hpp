#pragma once
// A stone prop (a bollard with its lamp) that bursts into stones and puts its light beams out each
// time a car hits it.
// Fields set in scenes/MapProps.cpp (BuildQuayBollards).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/FixedJoint.hpp"

class StoneCollision : public engine::Behaviour {
public:
    ENGINE_COMPONENT(StoneCollision)

    static constexpr int CarLayer = 8;

    engine::Ref<engine::GameObject> StonesPs;    ///< burst template spawned at the impact point
    engine::Ref<engine::FixedJoint> fixedJoint;  ///< the object's own joint when empty

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
