#pragma once
// Sets a driving scene up for the kind of drive that is starting. Sits on the vehicle kit's player
// canvas. Only what the level loader needs so far.
#include "engine/core/Component.hpp"

class ModeManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ModeManager)

    enum class LevelType { RACE = 0, PARKING = 1, TESTDRIVE = 2, FREERIDE = 3 };

    LevelType CurrentMode = LevelType::PARKING;
    bool IsTestDrive = false;
};
