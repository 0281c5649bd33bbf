#pragma once
// One entry of the level catalogue, as entered in the scene editor.

class LevelClass {
public:
    int levelID = 0;
    bool isPassed = false;
    int stars = 0;
    float TargetTime = 0.0f;
    int map = 0;
    int difficult = 0;
};
