/*
 * Writes a table of 32 distances, one slot per layer index, to the light on the same object when
 * enabled and empties it when disabled; without a light nothing happens.
 */
#include "levels/ShadowsCullDistances.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Light.hpp"

void ShadowsCullDistances::OnEnable() {
    auto* light = GetComponent<engine::Light>();
    if (!light) return;
    // 0 keeps the engine's default distance; the numbers are metres per layer.
    std::vector<float> distances(32, 0.f);
    distances[10] = 5.f;
    distances[11] = 15.f;
    distances[12] = 100.f;
    light->layerShadowCullDistances = std::move(distances);
}

void ShadowsCullDistances::OnDisable() {
    if (auto* light = GetComponent<engine::Light>()) light->layerShadowCullDistances.clear();
}
