#pragma once
// A parking sensor of a car model, front or back: a trigger volume that measures how near the
// obstacles inside it come to the sensor and writes the nearest distance, every frame, into the
// car's front or back collision distance (-1: nothing). An obstacle coming in gives a heavy
// haptic pulse. The parking spot, the player's car, cars tagged "AI" and layer 11 are no obstacles.
// Fields set in scenes/CarModels.cpp (AddSensors).
#include <map>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "levels/CarControllerAdditions.hpp"

namespace engine {
class Collider;
}

class CarCollisions : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CarCollisions)

    /// The layer whose colliders the sensors never see (the sensors themselves, trigger zones).
    static constexpr int IgnoredLayer = 11;

    bool isFront = true;
    engine::Ref<CarControllerAdditions> carController;  ///< found at start on this object or a parent
    float distance = -1.f;   ///< metres to the nearest obstacle inside; -1 when there is none
    bool canTrack = false;   ///< the sensor counts and measures only once this is true
    int collidersCount = 0;  ///< obstacles inside

    void Start() override;
    /// Invoked 0.2 s after start.
    void StartTrack() { canTrack = true; }
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;
    const engine::MethodTable* GetMethodTable() const override;

    static bool Ignores(const engine::Collider* other);

private:
    float DistanceTo(const engine::Collider* other) const;
    /// Each obstacle counted once, with the distance it was last measured at.
    std::map<engine::ObjectId, float> inside_;
};
