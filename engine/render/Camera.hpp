#pragma once
// A camera: where the scene would be seen from.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"

namespace engine {

class Camera final : public Behaviour {
public:
    ENGINE_COMPONENT(Camera)

    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    float depth = 0.f;
    /// The first enabled camera tagged "MainCamera" in the loaded scenes.
    static Camera* main();
    /// Width of what the camera draws, in pixels: every camera here fills the screen.
    int pixelWidth() const { return Screen::width; }
    int pixelHeight() const { return Screen::height; }
};

}  // namespace engine
