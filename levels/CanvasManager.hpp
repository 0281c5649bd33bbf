#pragma once
// The level HUD of a driving scene. Only what the player profile needs so far.

class CanvasManager {
public:
    /// The HUD of the current scene; a later one replaces an earlier one.
    inline static CanvasManager* instance = nullptr;

    CanvasManager();
    ~CanvasManager();
    CanvasManager(const CanvasManager&) = delete;
    CanvasManager& operator=(const CanvasManager&) = delete;

    /// Shows the rank-up panel during the level finish.
    void OnLevelUp();

    /// How many times the rank-up panel was asked for on this HUD.
    int levelUpsShown = 0;
};
