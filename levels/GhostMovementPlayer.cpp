/*
 * Replays a recorded drive on the car that carries this component, using two coroutines in turn.
 * WaitForStart polls the start flag, then loads and parses the ghost; Replay feeds its samples to
 * the car in physics steps and keeps the stage that InspectState reports.
 */
#include "levels/GhostMovementPlayer.hpp"

#include "engine/core/Debug.hpp"
#include "engine/resources/Resources.hpp"

void GhostMovementPlayer::Awake() { carController = GetComponent<engine::CarController>(); }

void GhostMovementPlayer::Start() {
    canStart = false;
    if (isPlayFromStart) Play();
}

void GhostMovementPlayer::Play() {
    if (waitRoutine_) StopCoroutine(waitRoutine_);
    waitRoutine_ = StartCoroutine(WaitForStart());
}

engine::Routine GhostMovementPlayer::WaitForStart() {
    while (!canStart) co_await engine::EndOfFrame{};
    co_await engine::WaitForSeconds{0.2f};
    // Cleared before the early exits below, so a later Play finds no ended routine to stop.
    waitRoutine_ = {};
    const std::string path = GhostPath(levelID);
    const auto text = engine::Resources::LoadText(path);
    if (!text) co_return;  // a level without a ghost
    std::string why;
    auto ghost = ParseGhost(*text, &why);
    if (!ghost) {
        engine::Debug::LogWarning(path + ": ghost not replayed, " + why);
        co_return;
    }
    recorded = std::move(ghost);
    // Play may be called again during a replay. The old drive goes on until a new ghost has
    // parsed, then stops so that two never steer one car.
    if (replayRoutine_) StopCoroutine(replayRoutine_);
    replayRoutine_ = StartCoroutine(Replay());
}

engine::Routine GhostMovementPlayer::Replay() {
    stage_ = Stage::Replaying;
    const GhostRecording ghost = *recorded;
    // Each sample is applied again on every one of its steps: 100 samples at step 3 drive the car
    // for 300 physics steps.
    for (size_t i = 0; i < ghost.inputs.size(); ++i)
        for (int s = 0; s < ghost.recordingStep; ++s) {
            if (carController) ApplyGhostSample(*carController, ghost, i);
            co_await engine::FixedStep{};
        }
    if (carController) carController->KillEngine();
    replayRoutine_ = {};
    stage_ = Stage::Finished;
}

std::string GhostMovementPlayer::InspectState() const {
    switch (stage_) {
        case Stage::Replaying:
            return "ghost replaying";
        case Stage::Finished:
            return "ghost finished";
        case Stage::Waiting:
            break;
    }
    return "";
}
