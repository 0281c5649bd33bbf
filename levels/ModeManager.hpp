#pragma once
// Sets a driving scene up for the kind of drive that is starting: a parking level, a timed test
// drive of a garage car in the city, free ride, or a race set-up. Shows the right timer panel and
// level label, switches car-to-car collisions, spawns the test car with traffic around it, counts
// the test drive down and fades back to the garage, and serves the headlight and drift buttons.
// Sits on the vehicle kit's player canvas, where the loader and the parking rules look it up.
// Fields set in scenes/MapScenes.cpp (BuildMap) and scenes/ModePanels.cpp (BuildModePanels).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {
class TrafficStarter;
}

class ModeManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ModeManager)

    enum class LevelType { RACE = 0, PARKING = 1, TESTDRIVE = 2, FREERIDE = 3 };

    /// Drive-behaviour presets of the vehicle kit that the drift button switches between.
    static constexpr int kGripPreset = 0;
    static constexpr int kDriftPreset = 2;

    LevelType CurrentMode = LevelType::PARKING;  ///< the scene's mode; test drive and free ride overwrite it
    bool IsTestDrive = false;
    engine::Ref<engine::GameObject> MainCar;  ///< the car placed in the scene; removed in a test drive
    engine::Ref<engine::GameObject> RaceTimer, ParkTimer, TestTimer;
    engine::Ref<engine::GameObject> StartEngine;  ///< hidden in race, test drive and free ride
    float timerLimit = 60.f;                      ///< seconds of the test drive, counted down
    engine::Ref<engine::Text> TestSecs, TestMins;
    engine::Ref<engine::GameObject> TimeOut;  ///< banner at the end of the test drive
    std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
    engine::Ref<engine::TrafficStarter> trafficStarter;  ///< may be absent
    engine::Ref<engine::GameObject> newUserCar;          ///< the spawned test car
    engine::Ref<engine::Text> LevelNumber;
    bool transitionStarted = false;
    engine::Ref<engine::CanvasGroup> Transition;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Whether the preference keys start free ride: a room mode of free ride without a
    /// single-player drive (a room mode left at free ride must not turn a career level into it).
    static bool FreeRideChosen();

    void SetUpMode();
    /// Spawns the car of "IsTestCar" at a random spawn point and hands it to the player.
    void SpawTestCar();
    engine::Routine FadeIn();
    engine::Routine FadeOut(bool returnGarage);

    /// Headlight button: both beams follow the high beam, inverted.
    void TurnOnLights(engine::Button* button);
    /// Drift button: toggles between the grip and the drift preset.
    void SetDrift(engine::Button* button);
    static void ChangeButtonColor(engine::Image* image, bool IsOn);

    static constexpr engine::Color kOnColor{59 / 255.f, 187 / 255.f, 241 / 255.f, 145 / 255.f};
    static constexpr engine::Color kOffColor{1.f, 1.f, 1.f, 185 / 255.f};
};
