/*
 * Paints a car in one random colour at start and may fit random wheels. Body and BodyOrder run in
 * parallel: entry i of one names the renderer, entry i of the other its material slot.
 */
#include "garage/RandomizeColor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/vehicle/CarController.hpp"
#include "garage/WheelCatalogue.hpp"

void RandomizeColor::Start() {
    if (!AvailableColors.empty()) {
        // Drawn once, outside the loop, so all the painted parts match.
        const engine::Color c = AvailableColors[engine::Random::Range(0, static_cast<int>(AvailableColors.size()))];
        // Stops at the shorter list, so a renderer without a slot entry stays unpainted.
        for (size_t i = 0; i < Body.size() && i < BodyOrder.size(); ++i) {
            engine::MeshRenderer* renderer = Body[i].get();
            if (!renderer) continue;
            // Own copies, so that only this car changes colour.
            auto slots = renderer->materials();
            const int slot = BodyOrder[i];
            // A slot outside the renderer's materials is skipped.
            if (slot >= 0 && slot < static_cast<int>(slots.size())) slots[slot]->SetMainColor(c);
        }
    }
    RandomWheels();
}

void RandomizeColor::RandomWheels() {
    if (!randomizeWheels) return;
    WheelCatalogue* catalogue = WheelCatalogue::Instance();
    auto* car = GetComponent<engine::CarController>();
    if (!catalogue || catalogue->wheels.empty() || !car) return;
    const auto& entry = catalogue->wheels[engine::Random::Range(0, static_cast<int>(catalogue->wheels.size()))];
    // An entry without a model leaves the car's wheels as they are.
    if (entry.wheel) car->ChangeWheels(entry.wheel.get(), true);
}
