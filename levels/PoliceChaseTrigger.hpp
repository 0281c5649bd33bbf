#pragma once
// A police car of the traffic that chases the player once the player's car hits it: either the car
// itself gives chase (with the HUD's police overlay), or it makes way for a chasing car spawned from
// a template in its place.
// Fields set in scenes/BigCityScene.cpp (PlacePoliceCars).
#include "engine/core/Component.hpp"
#include "engine/vehicle/AICarController.hpp"
#include "engine/vehicle/PoliceSiren.hpp"

class PoliceChaseTrigger : public engine::Behaviour {
public:
    ENGINE_COMPONENT(PoliceChaseTrigger)

    bool MustSpawn = false;  ///< spawn a separate chasing car instead of chasing with this one
    /// The chasing car: with MustSpawn a template's AI driver, else this car's own (taken when empty).
    engine::Ref<engine::AICarController> PoliceCar;
    bool IsActivated = false;                      ///< the chase has started; it starts once
    engine::Ref<engine::PoliceSiren> policeSiren;  ///< may be empty

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void StartChase();
    void SpawnChasingCar(engine::Transform* target);
    void ChaseWithThisCar(engine::Transform* target);
};
