#pragma once
// A road arrow that hides while a car stands on it. Its first child is the painted arrow; every
// car entering hides it and every car leaving shows it again, without counting the cars.
// Fields set in scenes/LevelProps.cpp (Arrow).
#include "engine/core/Component.hpp"

class HideArrowTrigger : public engine::Behaviour {
public:
    ENGINE_COMPONENT(HideArrowTrigger)

    static constexpr int CarLayer = 8;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void ShowArrow(engine::Collider* other, bool shown);
};
