#pragma once
// The level HUD of every driving scene: the pause, finish, settings and lost panels with their
// popping buttons, the fade layer, the chat badge, the overlays, the first-level control choice,
// and the end-of-level result sequence with its count-ups, rank-up badge and doubled reward.
// Fields set in scenes/HudContent.cpp (BuildLevelHud).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

class CanvasManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(CanvasManager)

    /// The HUD of the current scene; a later one replaces an earlier one.
    inline static engine::Ref<CanvasManager> instance;

    /// The entries of Panels that the HUD opens itself, by position.
    enum PanelIndex : int { kPausePanel = 0, kFinishPanel = 1, kSettingsPanel = 2, kLostPanel = 3, kPanelCount = 4 };
    /// One entry per PanelIndex; further entries are closed with the others.
    std::vector<engine::Ref<engine::GameObject>> Panels;
    std::vector<engine::Ref<engine::GameObject>> ButtonsTemp;  ///< buttons of the panel being opened
    float delay = 0.15f;                                       ///< seconds between the pop-in starts of two buttons
    engine::Ref<engine::CanvasGroup> Transition;               ///< full-screen fade layer, alpha 1 covers all
    engine::Ref<engine::GameObject> CollisionSignalGo;
    engine::Ref<engine::Text> LostTextReason;
    engine::Ref<engine::GameObject> ChatGo;
    engine::Ref<engine::Text> ChatCounterText;  ///< its parent is the unread badge
    int chatCount = 0;
    engine::Ref<engine::GameObject> ChatBTN;
    engine::Ref<engine::GameObject> PoliceEffect;
    engine::Ref<engine::GameObject> CameraEffect;
    std::vector<engine::Ref<engine::GameObject>> DisableMultiplayer;  ///< hidden in online play
    std::vector<engine::Ref<engine::GameObject>> EnableMultiplayer;   ///< shown in online play
    engine::Ref<engine::GameObject> FirstControls;                    ///< control choice of the very first level
    engine::Ref<engine::GameObject> WaitForOpponent;
    /// The button that calls Pause; hidden once the level has ended, since Resume would close
    /// the finish or lost panel and leave no way on.
    engine::Ref<engine::GameObject> PauseButton;

    // Result screen.
    engine::Ref<engine::Text> ParkedText;
    engine::Ref<engine::Text> ParkedPercentText;
    engine::Ref<engine::Image> ParkedPercentIMage;
    engine::Ref<engine::Text> FinishXP;
    engine::Ref<engine::Image> FinishXPIMG;  ///< its parent is the whole XP bar
    engine::Ref<engine::Text> FinishCoins;
    engine::Ref<engine::Text> FinishTime;
    engine::Ref<engine::Text> FinishExp;
    engine::Ref<engine::GameObject> MultiplierGo;
    /// Child 0 holds the new rank's text at child 4 and a fill image at child 2.
    engine::Ref<engine::GameObject> LevelUpGo;
    engine::Ref<engine::GameObject> OnLevelUpGo;  ///< rank line shown in place of the XP bar

    void Awake() override;

    void OpenPanel(engine::GameObject* panel);
    void CloseAllPanels();
    void ClosePanel(int index);
    /// Pops the panel's buttons in one after another, on real time.
    void FindButtons(engine::GameObject* panel);
    void DisableMultiplayerButtons();
    /// Ends the level as lost with the reason shown; a level already over keeps its first reason.
    void OpenLostPanel(const std::string& reason);
    void SetChatCount();
    engine::Routine StartWaitForOpponent();
    engine::Routine FadeIn();
    /// Fades to black, then loads `scene`, or with returnGarage goes through the loading scene to the garage.
    engine::Routine FadeOut(int scene, bool returnGarage);

    // UI actions.
    void Pause();
    void Resume();
    void Settings();
    void SkipLevel();
    void NextLevel();
    void Menu();
    void ChangeCamera();
    void OpenCloseChat(bool unused);
    void CollisionSignal(bool isActive);
    void policeEffect();
    void CameraUIEffect();

    /// The result sequence of a won level; the caller starts it on its own object.
    engine::Routine FinishLevelCo(int coins, int exp, int time);
    void SetParkingDoneText(float percent);
    engine::Routine CountTo(int target, engine::Text* text, float timeTarget);
    engine::Routine CountToCoins(float from, float target, engine::Text* text, float timeTarget, bool isK,
                                 bool isPercent, float delay, bool isXP);
    /// Shows the rank-up badge during the level finish.
    void OnLevelUp();
    void Rewardsx2();
    /// Doubles the level's awards; an award that could not be saved is not doubled, and the coin
    /// line says so.
    void x2Rewards();
    /// The level's awards could not be saved and were taken back: the result sequence shows the
    /// not-saved notice in the coin line instead of counting them, and nothing is doubled.
    void RewardsNotSaved();

    /// The text a decimal count-up shows for a value, in its number form.
    static std::string CountText(float value, bool isK, bool isPercent, bool isXP);

private:
    /// Points the main camera's orbit camera at the player's car instead of the chase camera.
    void FollowCarWithOrbitCamera();
    /// Puts the not-saved notice in the coin line.
    void ShowNotSaved();
    bool x2Credited_ = false;  // the doubled reward of this finished level has been paid
    bool rewardsNotSaved_ = false;
};
