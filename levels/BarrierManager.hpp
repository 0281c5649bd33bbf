#pragma once
// The single-player barrier's trigger: the player's car arriving raises the arm, once.
// Fields set in scenes/LevelProps.cpp (OpenZone).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/render/Animator.hpp"

class BarrierManager : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(BarrierManager)

    engine::Ref<engine::Animator> Open;  ///< the barrier's animator ("Open" raises the arm)
    bool IsOpen = false;                 ///< already opened; it never closes

    void OnTriggerEnter(engine::Collider* other) override;
    std::string InspectState() const override { return IsOpen ? "barrier open" : "barrier closed"; }
};
