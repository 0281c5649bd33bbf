#include "levels/CanvasManager.hpp"

CanvasManager::CanvasManager() { instance = this; }

CanvasManager::~CanvasManager() {
    if (instance == this) instance = nullptr;
}

void CanvasManager::OnLevelUp() { ++levelUpsShown; }
