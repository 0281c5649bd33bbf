#pragma once
// The turntable area of the garage screen: a finger down on it hands the view to the turntable,
// lifting it hands the view back to the idle spin.
// Fields set in scenes/GarageTurntable.cpp (BuildTurntable).
#include "engine/core/Component.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "garage/GarageScript.hpp"

class GarageRotatingUI : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    ENGINE_COMPONENT(GarageRotatingUI)

    engine::Ref<GarageScript> garageScript;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};
