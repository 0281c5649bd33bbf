#pragma once
// The persistent level catalogue. Only what the player profile needs so far.
#include <vector>

#include "engine/core/Component.hpp"
#include "levels/LevelClass.hpp"

class LevelScript : public engine::Behaviour {
public:
    ENGINE_COMPONENT(LevelScript)

    /// The live catalogue (the first one created); nullptr while none exists.
    static LevelScript* Instance();

    std::vector<LevelClass> levels;
    std::vector<LevelClass> tempLevels;

    void Awake() override;

private:
    inline static engine::Ref<LevelScript> instance_;
};
