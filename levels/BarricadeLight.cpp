/*
 * Sizes the lens flare each frame from its starting scale, so changes never accumulate.
 */
#include "levels/BarricadeLight.hpp"

#include "engine/core/GameObject.hpp"

void BarricadeLight::Start() {
    if (!flare) flare = GetComponent<engine::LensFlare>();
    if (flare) defaultScale = flare->scale;
}

void BarricadeLight::Update() {
    if (flare && changeScale) flare->scale = flareMultiplier * _light * defaultScale;
}
