#pragma once
// The designers' ghost recorder on a car, worked from the keyboard: Up starts and stops a
// recording, Down previews the last one on the car, Left saves it as the level's ghost file.
// Fields set in scenes/GhostRecordingTool.cpp (GhostRecorderMount).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/CarController.hpp"
#include "levels/GhostRecording.hpp"

class GhostMovementRecorder : public engine::Behaviour {
public:
    ENGINE_COMPONENT(GhostMovementRecorder)

    int levelID = 0;  ///< names the saved file
    /// Folder the ghost file is written to. No built-in default: the recording tool sets it.
    std::string pathToResources;
    engine::Ref<engine::GameObject> recordingObj;  ///< shown while recording
    engine::Ref<engine::Text> timeText;            ///< the recording timer
    float timer = 0.f;
    bool isRecording = false;
    bool isReplaying = false;
    bool isCanSave = false;
    std::optional<GhostRecording> recorded;  ///< the last finished recording
    engine::Ref<engine::CarController> carController;
    std::vector<GhostInputSample> Inputs;
    std::vector<GhostBodySample> Rigidbodies;
    int recordingStep = 3;  ///< physics steps per sample
    int currentStep = 1;    ///< step counter within a sample

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Save();
    void StartRecording();
    void StopRecording();
    engine::Routine Preview();
    void ShowTime();
    engine::Coroutine previewRoutine_;
};
