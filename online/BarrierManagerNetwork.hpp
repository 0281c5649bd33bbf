#pragma once
// The trigger of a barrier in an online level: a player's car arriving raises the arm here at once
// and asks the scene's networked barrier to raise it for everyone, once a scene.
// Fields set in scenes/LevelProps.cpp (OpenZone); `id` by the level loader.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/render/Animator.hpp"

class NetworkBarrier;

class BarrierManagerNetwork : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(BarrierManagerNetwork)

    bool IsOpen = false;                         ///< this peer asked for the barrier to open
    engine::Ref<engine::Animator> Open;          ///< the barrier's animator; empty: the barrier's own
    engine::Ref<NetworkBarrier> networkBarrier;  ///< empty: the scene's
    int id = 0;                                  ///< the barrier's number, set by the loader in level-file order

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    /// Whether the arm is up on this peer, whoever raised it.
    std::string InspectState() const override;
};

/// A door's trigger in an online scene: any car arriving opens the door on this peer, once.
class OpenDoorsTriggerNetwork : public engine::Behaviour {
public:
    ENGINE_COMPONENT(OpenDoorsTriggerNetwork)
    static constexpr int CarLayer = 8;
    bool IsOpen = false;
    engine::Ref<engine::Animator> Open;  ///< the door's animator
    void OnTriggerEnter(engine::Collider* other) override;
};
