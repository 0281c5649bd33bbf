/*
 * Turns key releases into recording, preview and saving of a ghost drive. FixedUpdate collects
 * samples while a recording runs, and StopRecording freezes them into `recorded`, which both
 * Preview and Save read. Recording and preview exclude each other: starting a recording ends the
 * preview, and Down is ignored while recording.
 */
#include "levels/GhostMovementRecorder.hpp"

#include <filesystem>

#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

using engine::Input;
using engine::KeyCode;

void GhostMovementRecorder::Start() { carController = GetComponent<engine::CarController>(); }

void GhostMovementRecorder::Update() {
    // The flag is set only after StopRecording has filled `recorded`, which Save dereferences
    // without a check. Left during a new recording therefore saves the previous one.
    if (Input::GetKeyUp(KeyCode::LeftArrow) && isCanSave) Save();
    if (Input::GetKeyUp(KeyCode::UpArrow)) {
        if (isRecording) StopRecording();
        else StartRecording();
    }
    if (Input::GetKeyUp(KeyCode::DownArrow) && !isRecording) {
        if (isReplaying) {
            isReplaying = false;  // the preview ends after the sample it is playing
        } else {
            isReplaying = true;
            if (previewRoutine_) StopCoroutine(previewRoutine_);
            previewRoutine_ = StartCoroutine(Preview());
        }
    }
}

void GhostMovementRecorder::Save() {
    const std::string path = pathToResources + "/" + GhostFileName(levelID);
    std::error_code ec;
    if (!pathToResources.empty()) std::filesystem::create_directories(pathToResources, ec);
    // A failed write is no save: the designer must not be told it worked.
    if (pathToResources.empty() || ec || !engine::WriteFileAtomically(path, engine::ToJsonText(*recorded))) {
        engine::Debug::LogError("Ghost not saved: cannot write " + path);
        return;
    }
    engine::Debug::Log("Saved");
}

void GhostMovementRecorder::StartRecording() {
    timer = 0.f;
    currentStep = 1;
    isRecording = true;
    ShowTime();
    if (recordingObj) recordingObj->SetActive(true);
    // The preview drives this same car, so it has to end before samples are taken from it.
    if (previewRoutine_) StopCoroutine(previewRoutine_);
    previewRoutine_ = {};
    isReplaying = false;
    Inputs.clear();
    Rigidbodies.clear();
}

void GhostMovementRecorder::StopRecording() {
    isRecording = false;
    if (recordingObj) recordingObj->SetActive(false);
    recorded = GhostRecording{Inputs, Rigidbodies, recordingStep, RoundToHundredths(timer)};
    isCanSave = true;
}

void GhostMovementRecorder::ShowTime() {
    if (timeText) timeText->text = engine::FormatGeneral(static_cast<float>(RoundToHundredths(timer)));
}

void GhostMovementRecorder::FixedUpdate() {
    if (!isRecording) return;
    // With recordingStep 3 the counter goes 1, 2, 3 and a sample is taken on the third step, then
    // on the sixth and the ninth.
    if (currentStep != recordingStep) {
        ++currentStep;
        return;
    }
    currentStep = 1;
    // One physics step per sample: at step 3 the timer runs at a third of the real time.
    timer += engine::Time::fixedDeltaTime;
    ShowTime();
    // Without a car the timer still runs but neither list grows. With one, both lists grow
    // together, which keeps input i and body i from the same step.
    if (!carController) return;
    Inputs.push_back(CaptureInputs(*carController));
    Rigidbodies.push_back(CaptureBody(*carController));
}

engine::Routine GhostMovementRecorder::Preview() {
    if (recorded) {
        // The coroutine plays its own copy, so replacing `recorded` cannot disturb the indices.
        const GhostRecording ghost = *recorded;
        for (size_t i = 0; i < ghost.inputs.size() && isReplaying; ++i)
            for (int s = 0; s < recordingStep; ++s) {
                if (carController) ApplyGhostSample(*carController, ghost, i);
                co_await engine::FixedStep{};
            }
    }
    isReplaying = false;
    previewRoutine_ = {};
}
