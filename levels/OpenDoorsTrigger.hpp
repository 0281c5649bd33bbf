#pragma once
// A door's trigger: any car (an object on the car layer) arriving opens it, once.
// Fields set in scenes/MapProps.cpp (BuildCarParkEntrance).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/render/Animator.hpp"

class OpenDoorsTrigger : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(OpenDoorsTrigger)

    static constexpr int CarLayer = 8;

    engine::Ref<engine::Animator> Open;  ///< the door's animator ("Open" swings it open)
    bool IsOpen = false;                 ///< already opened; it never closes

    void OnTriggerEnter(engine::Collider* other) override;
    std::string InspectState() const override { return IsOpen ? "door open" : "door closed"; }
};
