#pragma once
// Replays a level's ghost file on its car: once `canStart` is set it waits 0.2 s, loads
// "Ghosts/Level N Ghost" and plays each sample for the file's step count, then switches the
// engine off. A missing or unreadable file is swallowed: the car is left as it is.
// Fields set in scenes/MapScenes.cpp (BuildGhostCar).
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/vehicle/CarController.hpp"
#include "levels/GhostRecording.hpp"

class GhostMovementPlayer : public engine::Behaviour, public engine::Inspectable {
public:
    ENGINE_COMPONENT(GhostMovementPlayer)

    int levelID = 0;              ///< whose ghost is loaded
    bool isPlayFromStart = true;  ///< start waiting for canStart when the object starts
    bool canStart = false;        ///< the start flag; reset when the object starts
    std::optional<GhostRecording> recorded;
    engine::Ref<engine::CarController> carController;

    /// Restarts the wait for the start flag.
    void Play();

    void Awake() override;
    void Start() override;
    /// "ghost replaying" while it drives, "ghost finished" after; nothing before.
    std::string InspectState() const override;

private:
    engine::Routine WaitForStart();
    engine::Routine Replay();
    engine::Coroutine waitRoutine_, replayRoutine_;
    enum class Stage { Waiting, Replaying, Finished } stage_ = Stage::Waiting;
};
