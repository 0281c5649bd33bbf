#include "levels/LevelScript.hpp"

LevelScript* LevelScript::Instance() { return instance_.get(); }

void LevelScript::Awake() {
    if (!instance_) instance_ = this;
}
