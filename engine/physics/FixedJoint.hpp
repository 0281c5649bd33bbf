#pragma once
// A fixed joint that holds its object's body to another body, or to the world when none is named.
// The physics world does not simulate joints: content that a joint would hold in place is built
// without a dynamic body, and the joint records what holds it.
#include <limits>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Rigidbody;

class FixedJoint final : public Component {
public:
    ENGINE_COMPONENT(FixedJoint)

    Ref<Rigidbody> connectedBody;  ///< empty: held to the world
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
};

}  // namespace engine
