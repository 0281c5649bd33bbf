#pragma once
// The trigger of a barrier in an online level. Only the data the level loader sets so far; opening
// comes with online play.
// Fields set in scenes/LevelProps.cpp (OpenZone).
#include "engine/core/Component.hpp"
#include "engine/render/Animator.hpp"

class NetworkBarrier;

class BarrierManagerNetwork : public engine::Behaviour {
public:
    ENGINE_COMPONENT(BarrierManagerNetwork)

    bool IsOpen = false;
    engine::Ref<engine::Animator> Open;  ///< the barrier's animator
    engine::Ref<NetworkBarrier> networkBarrier;
    int id = 0;  ///< the barrier's number, set by the loader in level-file order
};
