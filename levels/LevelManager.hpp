#pragma once
// The rules of a parking level: the collision allowance, the countdown with its mm:ss display, the
// finish when the car stands parked and stopped in neutral, the random rewards with the time bonus
// and the progress keys of the level list. In free ride it only counts collisions. It shares its
// object with the level loader and is created first.
// Fields set in scenes/MapScenes.cpp (BuildMap).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/CarController.hpp"

class LevelLoader;

class LevelManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(LevelManager)

    /// The rules of the current scene, set when they are created.
    inline static engine::Ref<LevelManager> instance;

    /// Below this speed (km/h) the car counts as stopped.
    static constexpr float StoppedSpeed = 0.1f;

    engine::Ref<engine::GameObject> pressToParkGuide;  ///< shown while the car stands parked
    int starsCount = 3;                                ///< collisions still allowed
    int MaxStarsCount = 3;                             ///< allowance at the start of the level
    bool isParked = false;                             ///< last report of the parking spot
    float percent = 0.f;                               ///< accuracy of the last report, 0..100 (0 when not parked)
    bool finished = false;                             ///< the level has ended, won or lost
    bool lost = false;                                 ///< the time-out has been handled
    engine::Ref<engine::CarController> carController;  ///< the player's car
    engine::Ref<engine::Text> collisionText, secondsText, minsText;
    float timer = 0.f;              ///< seconds left
    bool IsOfflineGame = false;     ///< a single-player level is running (set by the loader)
    int TempCoins = 0, TempXP = 0;  ///< rewards of the finished level
    bool freeRide = false;
    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<engine::GameObject> winObject, looseObject;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Takes the player's car: gives it control and sets its engine running or not.
    void SetCarController(engine::CarController* car, bool isEngineOn);
    /// Spends one collision of the allowance (in free ride, every fifth shows an interstitial).
    void CollideCar();
    /// The parking spot's report: parked or not, with the accuracy.
    void SetParkedState(bool state, float percent);
    /// The successful park: rewards, progress keys and the result sequence.
    void FinishLevel();
    void IsWin();
    void IsLoose();
    /// Loads the active scene again, directly.
    void ReloadLevel();

    /// The countdown label form: at least two digits.
    static std::string TwoDigits(int value);

private:
    void ShowCollisions();
    void ShowCountdown();
    void ShowGuide(bool shown);
    bool CarStopped() const;
};
