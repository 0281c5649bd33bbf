/*
 * Converts between a car's live state and the stored form of a ghost. The capture functions read
 * one sample from the controller and its body, ApplyGhostSample writes one back, and ParseGhost
 * admits only recordings whose lists and step can be replayed. Recorder and player share these
 * functions, so a preview and a level replay put a sample on the car in the same way.
 */
#include "levels/GhostRecording.hpp"

#include <cmath>

#include "engine/physics/Rigidbody.hpp"

std::string GhostPath(int level) { return "Ghosts/Level " + std::to_string(level) + " Ghost"; }
std::string GhostFileName(int level) { return "Level " + std::to_string(level) + " Ghost.json"; }

std::optional<GhostRecording> ParseGhost(std::string_view text, std::string* error) {
    GhostRecording ghost;
    std::string why;
    if (!engine::FromJsonText(text, ghost, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    // Each input sample is replayed with the body sample of the same index, for `recordingStep`
    // physics steps: a shorter body list or a step below 1 cannot be replayed.
    if (ghost.rigids.size() < ghost.inputs.size()) {
        if (error) *error = "fewer body samples than input samples";
        return std::nullopt;
    }
    if (ghost.recordingStep < 1) {
        if (error) *error = "a recording step below 1";
        return std::nullopt;
    }
    return ghost;
}

GhostInputSample CaptureInputs(const engine::CarController& c) {
    // The values fill GhostInputSample by position, so their order must follow the order of its
    // fields.
    return {c.throttleInput,       c.brakeInput,          c.steerInput,   c.handbrakeInput,
            c.clutchInput,         c.boostInput,          c.fuelInput,    c.direction,
            c.canGoReverseNow,     c.currentGear,         c.changingGear, static_cast<int>(c.indicatorsOn),
            c.lowBeamHeadLightsOn, c.highBeamHeadLightsOn};
}

GhostBodySample CaptureBody(const engine::CarController& c) {
    const engine::Rigidbody* body = c.rigid();
    // A car without a body still yields a default sample. The body list thus stays as long as the
    // input list, as ParseGhost demands.
    return body ? GhostBodySample{body->velocity(), body->angularVelocity()} : GhostBodySample{};
}

void ApplyGhostSample(engine::CarController& c, const GhostRecording& ghost, size_t i) {
    // An index past either list leaves the car untouched; not even external control is switched
    // on.
    if (i >= ghost.inputs.size() || i >= ghost.rigids.size()) return;
    const GhostInputSample& in = ghost.inputs[i];
    c.externalController = true;
    c.throttleInput = in.throttleInput;
    c.brakeInput = in.brakeInput;
    c.steerInput = in.steerInput;
    c.handbrakeInput = in.handbrakeInput;
    c.clutchInput = in.clutchInput;
    c.boostInput = in.boostInput;
    c.fuelInput = in.fuelInput;
    c.direction = in.direction;
    c.canGoReverseNow = in.canGoReverse;
    c.currentGear = in.currentGear;
    c.changingGear = in.changingGear;
    c.indicatorsOn = static_cast<engine::IndicatorsOn>(in.indicatorsOn);
    c.lowBeamHeadLightsOn = in.lowBeamHeadLightsOn;
    c.highBeamHeadLightsOn = in.highBeamHeadLightsOn;
    // Velocities are restored but no position is, so where the car ends up depends on the pose it
    // started from.
    if (engine::Rigidbody* body = c.rigid()) {
        body->SetVelocity(ghost.rigids[i].velocity);
        body->SetAngularVelocity(ghost.rigids[i].angularVelocity);
    }
}

// In the default rounding mode 0.125 becomes 12.5, then 12, giving 0.12, while 0.375 becomes 37.5,
// then 38, giving 0.38.
double RoundToHundredths(double value) { return std::nearbyint(value * 100.0) / 100.0; }
