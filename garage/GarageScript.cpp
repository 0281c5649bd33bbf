/*
 * Turns the camera pivot each frame, either by the idle spin or by how far the finger moved since
 * the last counted step.
 */
#include "garage/GarageScript.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"

using namespace engine;

void GarageScript::Start() {
    const Camera* camera = Camera::main();
    screenWidth = static_cast<float>(camera ? camera->pixelWidth() : Screen::width);
}

float GarageScript::TouchShare() const { return screenWidth > 0.f ? Input::GetTouch(0).position.x / screenWidth : 0.f; }

void GarageScript::Touch() {
    isTouching = true;
    // Without this, the first Update would take the distance from the previous touch as a drag.
    prevPositionX = TouchShare();
}

void GarageScript::Turn(float degrees) {
    if (Transform* pivot = cameraPivot.get()) pivot->Rotate({0.f, degrees, 0.f});
}

void GarageScript::Update() {
    if (!isTouching) {
        // A prevDelta of 0 counts as positive, so the spin has a direction before the first drag.
        Turn((prevDelta < 0.f ? -1.f : 1.f) * rotationSpeedIdle * Time::deltaTime);
        return;
    }
    // A finger resting on the area neither drags nor lets the view spin.
    const float f = TouchShare();
    // prevPositionX stays put here, so slow movement adds up until it passes the threshold.
    if (std::fabs(f - prevPositionX) <= 0.001f) return;
    // A move from 0.50 to 0.52 gives 20; with rotationSpeed 10 and a 0.02 s frame the view turns 4
    // degrees.
    prevDelta = (f - prevPositionX) * 1000.f;
    prevPositionX = f;
    Turn(prevDelta * rotationSpeed * Time::deltaTime);
}

std::string GarageScript::InspectState() const {
    const Transform* pivot = cameraPivot.get();
    if (!pivot) return "";
    return "view " + std::to_string(Mathf::RoundToInt(pivot->localEulerAngles().y)) + " deg, " +
           (isTouching ? "held" : "turning");
}
