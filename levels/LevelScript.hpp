#pragma once
// The persistent level catalogue. Only what the player profile needs so far.
#include <vector>

#include "levels/LevelClass.hpp"

class LevelScript {
public:
    /// The first live catalogue becomes `Instance` until it is destroyed.
    LevelScript();
    ~LevelScript();
    LevelScript(const LevelScript&) = delete;
    LevelScript& operator=(const LevelScript&) = delete;

    /// The live catalogue; nullptr while none exists.
    static LevelScript* Instance();

    std::vector<LevelClass> levels;
    std::vector<LevelClass> tempLevels;

private:
    inline static LevelScript* instance_ = nullptr;
};
