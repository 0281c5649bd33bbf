#include "levels/LevelScript.hpp"

LevelScript::LevelScript() {
    if (!instance_) instance_ = this;
}

LevelScript::~LevelScript() {
    if (instance_ == this) instance_ = nullptr;
}

LevelScript* LevelScript::Instance() { return instance_; }
