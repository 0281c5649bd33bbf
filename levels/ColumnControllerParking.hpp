#pragma once
// A parking-garage column of a base and an upper part ("Column_Up") whose height can be set; the
// box collider on the column follows the height.
// Fields set in scenes/MapProps.cpp (BuildCarParkEntrance).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class ColumnControllerParking : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ColumnControllerParking)

    engine::Ref<engine::GameObject> ColumnUpObject;  ///< the upper part; found by name when empty

    /// The upper part's height scale becomes y, and the collider stands y + 1 high on the ground.
    void newHeight(float y);
    /// The column's height: the upper part's height scale plus the base's 1.
    float TakeHeight();

    void Awake() override;

private:
    void FindUpperPart();
};
