#pragma once
// A ghost: a recorded drive, the driver inputs and body velocities of a car sampled every few
// physics steps, as the ghost file holds it ("Ghosts/Level N Ghost", keys in field order), and the
// one way a sample is put back on a car.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonMath.hpp"
#include "engine/vehicle/CarController.hpp"

struct GhostInputSample {
    float throttleInput = 0.f;
    float brakeInput = 0.f;
    float steerInput = 0.f;
    float handbrakeInput = 0.f;
    float clutchInput = 0.f;
    float boostInput = 0.f;
    float fuelInput = 0.f;
    int direction = 0;
    bool canGoReverse = false;
    int currentGear = 0;
    bool changingGear = false;
    int indicatorsOn = 0;  ///< the controller's numbering: off, right, left, all
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
};
QM_JSON_RECORD(GhostInputSample, throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, boostInput,
               fuelInput, direction, canGoReverse, currentGear, changingGear, indicatorsOn, lowBeamHeadLightsOn,
               highBeamHeadLightsOn)

struct GhostBodySample {
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;  ///< radians per second, as the physics world reports it
};
QM_JSON_RECORD(GhostBodySample, velocity, angularVelocity)

struct GhostRecording {
    std::vector<GhostInputSample> inputs;
    std::vector<GhostBodySample> rigids;  ///< one per input sample
    int recordingStep = 3;                ///< physics steps per sample
    double time = 0.0;                    ///< the recording timer to 2 decimals
};
QM_JSON_RECORD(GhostRecording, inputs, rigids, recordingStep, time)

/// "Ghosts/Level N Ghost", the resource path of a level's ghost.
std::string GhostPath(int level);
/// The file name the recorder writes: "Level N Ghost.json".
std::string GhostFileName(int level);

/// Parses a ghost file. Empty, with the reason in `error`, for text that is not a ghost or whose
/// lists cannot be replayed (fewer body samples than input samples, or a step below 1).
std::optional<GhostRecording> ParseGhost(std::string_view text, std::string* error = nullptr);

/// The car's current inputs and body velocities as one sample pair.
GhostInputSample CaptureInputs(const engine::CarController& car);
GhostBodySample CaptureBody(const engine::CarController& car);
/// Puts sample i back on the car: external control on (it stays on), the inputs into the
/// controller, the velocities onto its body.
void ApplyGhostSample(engine::CarController& car, const GhostRecording& ghost, size_t i);

/// Rounds to 2 decimals, halves to even, as the recording timer is kept.
double RoundToHundredths(double value);
