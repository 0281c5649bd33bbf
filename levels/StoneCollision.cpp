/*
 * Reacts to each hit by an object on the car layer: spawns the stone burst at the first contact
 * point, then disables the light beam on this object and one among its children.
 */
#include "levels/StoneCollision.hpp"

#include "engine/core/Debug.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/VolumetricLightBeam.hpp"

void StoneCollision::Start() {
    if (!fixedJoint) fixedJoint = GetComponent<engine::FixedJoint>();
}

void StoneCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer != CarLayer) return;
    engine::Debug::Log("COLLISION ENTER WITH  " + collision.gameObject->name);
    // A collision may arrive without contact points, and the burst needs the first one for its
    // position.
    if (StonesPs && !collision.contacts.empty())
        engine::Instantiate(StonesPs.get(), collision.contacts[0].point, engine::Quaternion::identity());
    if (auto* own = GetComponent<engine::VolumetricLightBeam>()) own->SetEnabled(false);
    for (engine::Transform* child : transform()->children())
        if (auto* beam = child->gameObject()->GetComponentInChildren<engine::VolumetricLightBeam>(true)) {
            beam->SetEnabled(false);
            break;
        }
}
