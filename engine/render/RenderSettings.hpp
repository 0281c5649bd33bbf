#pragma once
// The lighting settings of the scene being shown: fog, ambient light and the sky material.
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
/// Where the ambient light comes from: the sky material, three colours, or one flat colour.
enum class AmbientMode { Skybox, Trilight, Flat };

struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.f;
    static inline float fogEndDistance = 300.f;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};
    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    /// The ambient colour from above (the flat colour in Flat mode).
    static inline Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.f};
    /// Brightness of the ambient light taken from the sky.
    static inline float ambientIntensity = 1.f;
    /// The sky material; its "_Exposure" and "_Rotation" floats set brightness and turn.
    static inline MaterialPtr skybox;

    static float skyboxExposure() { return skybox ? skybox->GetFloat("_Exposure") : 0.f; }
    static void SetSkyboxExposure(float v) { Sky().SetFloat("_Exposure", v); }
    static float skyboxRotation() { return skybox ? skybox->GetFloat("_Rotation") : 0.f; }
    static void SetSkyboxRotation(float v) { Sky().SetFloat("_Rotation", v); }

    /// Back to the defaults; the engine does this before it builds each scene it opens.
    static void Reset() {
        fog = false;
        fogColor = {0.5f, 0.5f, 0.5f, 1.f};
        fogMode = FogMode::ExponentialSquared;
        fogDensity = 0.01f;
        fogStartDistance = 0.f;
        fogEndDistance = 300.f;
        ambientLight = {0.2f, 0.2f, 0.2f, 1.f};
        ambientMode = AmbientMode::Skybox;
        ambientSkyColor = {0.21f, 0.23f, 0.26f, 1.f};
        ambientIntensity = 1.f;
        skybox.reset();
    }

private:
    static Material& Sky() {
        if (!skybox) {
            skybox = std::make_shared<Material>("Skybox", "Skybox/Procedural");
            skybox->SetFloat("_Exposure", 1.f);
            skybox->SetFloat("_Rotation", 0.f);
        }
        return *skybox;
    }
};

}  // namespace engine
