#include "levels/CanvasManager.hpp"

void CanvasManager::Awake() { instance = this; }

void CanvasManager::OnLevelUp() {
    // The panel's texts, fill and the hidden XP bar come with the result screen.
    if (LevelUpGo) LevelUpGo->SetActive(true);
}
