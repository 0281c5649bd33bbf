#pragma once
// Gives a car that is not the player's a random body colour and, when asked, random wheels.
// Fields set in scenes/LevelProps.cpp (ParkedCar).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/MeshRenderer.hpp"

class RandomizeColor : public engine::Behaviour {
public:
    ENGINE_COMPONENT(RandomizeColor)

    std::vector<engine::Color> AvailableColors;
    std::vector<engine::Ref<engine::MeshRenderer>> Body;  ///< renderers to paint
    std::vector<int> BodyOrder;                           ///< material slot to paint, one per entry of Body
    bool randomizeWheels = false;

    void Start() override;
    /// With randomizeWheels, fits the wheel model of a random wheel-catalogue entry.
    void RandomWheels();
};
