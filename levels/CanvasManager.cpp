/*
 * Runs the in-level screen: panels, pause, fades between scenes, the end-of-level count-up and the
 * doubled reward. One panel of Panels is shown at a time, because OpenPanel closes the others
 * first. Longer sequences are coroutines that wait between steps, so they test their references
 * again after a wait. Pausing sets the global time scale to 0, and the ways out of a pause set it
 * back to 1. The finished flag of LevelManager and the members rewardsNotSaved_ and x2Credited_
 * decide which endings and rewards may still happen.
 */
#include "levels/CanvasManager.hpp"

#include "core/AdsManager.hpp"
#include "core/AnalyticsManager.hpp"
#include "core/MusicController.hpp"
#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/OrbitCamera.hpp"
#include "engine/vehicle/VehicleCamera.hpp"
#include "engine/vehicle/VehicleDashboard.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "levels/LevelLoader.hpp"
#include "levels/LevelManager.hpp"
#include "levels/LevelScript.hpp"
#include "online/VornickNetworkManager.hpp"

using namespace engine;

namespace {

void Show(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

std::string Number(int v) { return std::to_string(v); }

MusicController* Music() { return MusicController::Instance.get(); }

void ClickSound() {
    if (MusicController* m = Music()) m->ClickSound();
}

void StopCountUpSound() {
    if (MusicController* m = Music()) m->RewardLoop(false);
}

// The ads manager when one exists and the player has not bought ads away.
AdsManager* Ads() {
    AdsManager* ads = AdsManager::instance.get();
    return ads && PlayerProfile::ShowAds ? ads : nullptr;
}

// Whether the level on screen has already ended (won, lost or decided online).
bool LevelOver() {
    // Without a LevelManager the level counts as still running.
    LevelManager* rules = LevelManager::instance.get();
    return rules && rules->finished;
}

CarController* PlayerCar() {
    VehicleSceneManager* sm = VehicleSceneManager::Instance();
    return sm ? sm->activePlayerVehicle.get() : nullptr;
}

void HideDashboard() {
    VehicleSceneManager* sm = VehicleSceneManager::Instance();
    if (sm && sm->activePlayerCanvas) sm->activePlayerCanvas->gameObject()->SetActive(false);
}

void Disconnect() {
    if (auto* network = FindObjectOfType<VornickNetworkManager>()) network->DisconectPlayers();
}

}  // namespace

void CanvasManager::Awake() {
    instance = this;
    // The hook is static and can outlive this screen, so it holds a Ref and tests it before
    // calling.
    PlayerProfile::RankUpHook = [hud = engine::Ref<CanvasManager>(this)] {
        if (hud) hud->OnLevelUp();
    };
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    StartCoroutine(FadeIn());
    PrefKeys::NextScene.Delete();
    // The presence of the key is what marks offline play; its value is not looked at here.
    if (PrefKeys::IsOffline.Has()) {
        if (ChatGo) {
            // The chat's parent is destroyed, and the chat goes with it.
            if (Transform* holder = ChatGo->transform()->parent()) Destroy(holder->gameObject());
            Show(ChatBTN, false);
        }
        if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
            analytics->LevelStarted(PrefKeys::currentLevel.Get());
    } else if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) {
        analytics->MultiplayerStart();
    }
    if (auto* network = FindObjectOfType<VornickNetworkManager>()) network->IsGarage = false;
    DisableMultiplayerButtons();
    if (AdsManager* ads = Ads()) ads->ShowBannerBottom();
    // Level 0 not yet passed means a first run: the controls panel opens and the game stands still
    // behind it.
    if (PrefKeys::currentLevel.Get() == 0 && PrefKeys::PassedLevel.Get(0) == 0) {
        OpenPanel(FirstControls.get());
        Time::timeScale = 0.f;
        Debug::Log("INIT TUTORIALS NOW");
        Debug::Log("SHOW PICK CONTROLS");
    }
}

// A null panel still closes whatever is open. Only entries of Panels are closed, so a panel
// outside that list would stay on screen.
void CanvasManager::OpenPanel(GameObject* panel) {
    if (MusicController* m = Music()) m->OpenUi();
    CloseAllPanels();
    if (!panel) return;
    panel->SetActive(true);
    FindButtons(panel);
}

void CanvasManager::CloseAllPanels() {
    if (MusicController* m = Music()) m->CloseUI();
    for (int i = 0; i < static_cast<int>(Panels.size()); ++i)
        if (Shown(Panels[i])) ClosePanel(i);
}

void CanvasManager::ClosePanel(int index) {
    if (index >= 0 && index < static_cast<int>(Panels.size())) Show(Panels[index], false);
}

// Makes a panel's buttons pop in one after another. It relies on the template's layout: child 0 of
// the panel is the window, and child 2 of the window holds the buttons, tagged "Button". A panel
// built otherwise simply opens without the effect.
void CanvasManager::FindButtons(GameObject* panel) {
    Transform* window = panel->transform()->childCount() > 0 ? panel->transform()->GetChild(0) : nullptr;
    if (!window || window->childCount() == 0) return;
    ButtonsTemp.clear();
    if (window->childCount() <= 2) return;
    for (Transform* child : window->GetChild(2)->children()) {
        if (!child->gameObject()->CompareTag("Button")) continue;
        ButtonsTemp.push_back(child->gameObject());
        // Shrunk to nothing first, since the tween below grows each button from its current scale
        // to 1.
        child->localScale = Vector3::zero();
    }
    // On real time, so that the buttons also appear while the game is paused.
    for (size_t i = 0; i < ButtonsTemp.size(); ++i) {
        if (!ButtonsTemp[i]) continue;
        // Each button starts one delay after the one before it: with a delay of 0.1 the third
        // starts after 0.1 * 2 + 0.4 = 0.6 seconds.
        DOScale(ButtonsTemp[i]->transform(), 1.f, 0.25f)
            ->SetEase(Ease::InOutExpo)
            ->SetDelay(delay * static_cast<float>(i) + 0.4f)
            ->SetUpdate(true);
    }
}

void CanvasManager::DisableMultiplayerButtons() {
    if (PrefKeys::IsOffline.Has()) return;
    for (auto& go : DisableMultiplayer) Show(go, false);
    for (auto& go : EnableMultiplayer) Show(go, true);
}

void CanvasManager::OpenLostPanel(const std::string& reason) {
    if (AdsManager* ads = Ads()) ads->ShowInterstitialAd();
    // Keeps the first outcome: a loss reported after the level has ended changes neither the panel
    // nor the reason.
    if (LevelOver()) return;
    if (LostTextReason) LostTextReason->text = reason;
    Show(PauseButton, false);
    if (Panels.size() > kLostPanel) OpenPanel(Panels[kLostPanel].get());
    if (CarController* car = PlayerCar()) car->SetCanControl(false);
    // From here on LevelOver is true, so a second call stops at the test above.
    if (LevelManager* rules = LevelManager::instance.get()) rules->finished = true;
}

void CanvasManager::SetChatCount() {
    ++chatCount;
    if (ChatCounterText) {
        // The counter's parent is the badge, which becomes visible with the first message.
        if (Transform* badge = ChatCounterText->transform()->parent()) badge->gameObject()->SetActive(true);
        ChatCounterText->text = Number(chatCount);
    }
    if (MusicController* m = Music()) m->ChatReceived();
}

// The routine does not look for an opponent itself: unless it is stopped within the ten seconds,
// it goes on to Menu and leaves the match.
Routine CanvasManager::StartWaitForOpponent() {
    Show(WaitForOpponent, true);
    co_await WaitForSeconds{10.f};
    Show(WaitForOpponent, false);
    Menu();
    co_await NextFrame{};
}

Routine CanvasManager::FadeIn() {
    if (Transition) {
        Transition->gameObject()->SetActive(true);
        Transition->alpha = 1.f;
        while (Transition && Transition->alpha > 0.f) {
            co_await EndOfFrame{};
            // The overlay may have been destroyed during the wait, hence the second test.
            if (Transition) Transition->alpha = Mathf::Max(0.f, Transition->alpha - 0.01f);
        }
    }
    co_await NextFrame{};
    co_await WaitForSeconds{1.f};
    // Online the networked player car starts the match itself.
    if (!PrefKeys::IsOffline.Has()) co_return;
    if (LevelLoader* loader = LevelLoader::instance.get()) co_await loader->WaitTillStart(false);
}

// Covers the screen before the scene changes. With returnGarage the scene argument is ignored and
// scene 0 is loaded.
Routine CanvasManager::FadeOut(int scene, bool returnGarage) {
    if (Transition) {
        Transition->gameObject()->SetActive(true);
        Transition->alpha = 0.f;
        while (Transition && Transition->alpha < 1.f) {
            co_await EndOfFrame{};
            if (Transition) Transition->alpha = Mathf::Min(1.f, Transition->alpha + 0.01f);
        }
    }
    co_await NextFrame{};
    if (returnGarage) {
        // The match has to be left before its scene is unloaded.
        if (!PrefKeys::IsOffline.Has()) Disconnect();
        PrefKeys::NextScene.Delete();
        SceneManager::LoadScene(0);
    } else {
        SceneManager::LoadScene(scene);
    }
}

void CanvasManager::Pause() {
    ClickSound();
    if (!Panels.empty()) OpenPanel(Panels[kPausePanel].get());
    Time::timeScale = 0.f;
}

void CanvasManager::Resume() {
    StopCountUpSound();
    ClickSound();
    // CloseAllPanels does not touch the time scale, so the game would stay frozen without this.
    Time::timeScale = 1.f;
    CloseAllPanels();
}

void CanvasManager::Settings() {
    StopCountUpSound();
    ClickSound();
    if (Panels.size() > kSettingsPanel) OpenPanel(Panels[kSettingsPanel].get());
}

void CanvasManager::SkipLevel() {
    StopCountUpSound();
    ClickSound();
    // The time scale is global, so a pause would otherwise carry over into the level that loads
    // next.
    Time::timeScale = 1.f;
    if (LevelScript* catalogue = LevelScript::Instance()) catalogue->CallSkipLevel();
}

void CanvasManager::NextLevel() {
    Time::timeScale = 1.f;
    StopCountUpSound();
    ClickSound();
    if (LevelScript* catalogue = LevelScript::Instance()) catalogue->SetAndLoadNextLevel();
    if (AdsManager* ads = Ads()) ads->ShowInterstitialAd();
}

void CanvasManager::Menu() {
    if (AdsManager* ads = Ads()) ads->ShowInterstitialNow();
    StopCountUpSound();
    ClickSound();
    Time::timeScale = 1.f;
    StartCoroutine(FadeOut(0, true));
}

void CanvasManager::ChangeCamera() {
    if (MusicController* m = Music()) m->ClickButton2();
    VehicleSceneManager* sm = VehicleSceneManager::Instance();
    if (sm && sm->activePlayerCamera) sm->activePlayerCamera->ChangeCamera();
}

void CanvasManager::OpenCloseChat(bool) {
    // The argument is not used: each call flips the chat between open and closed.
    if (ChatGo) ChatGo->SetActive(!ChatGo->activeSelf());
}

void CanvasManager::CollisionSignal(bool isActive) { Show(CollisionSignalGo, isActive); }

void CanvasManager::policeEffect() { Show(PoliceEffect, true); }

void CanvasManager::CameraUIEffect() {
    Show(CameraEffect, true);
    if (MusicController* m = Music()) m->CameraShoot();
}

// Plays the end of a level in order: the photo effect and verdict, an orbit around the parked car,
// then the finish panel with percent, experience, coins, time and award counted up one after
// another. It displays the coins and experience passed in but does not credit them.
Routine CanvasManager::FinishLevelCo(int coins, int exp, int time) {
    LevelManager* rules = LevelManager::instance.get();
    // Copied once, so every later step shows the same result even if the LevelManager goes away
    // during the waits.
    const float percent = rules ? rules->percent : 0.f;

    HideDashboard();
    Show(PauseButton, false);
    if (MusicController* m = Music()) StartCoroutine(m->FadeOutMusic());
    CameraUIEffect();
    if (rules && rules->pressToParkGuide) rules->pressToParkGuide->SetActive(false);
    SetParkingDoneText(percent);
    // Recorded before the first wait, so the statistic counts even when the player leaves during
    // the sequence.
    PlayerProfile::SumParkPercent(percent);
    if (PrefKeys::XpMultiplier.Has()) Show(MultiplierGo, true);
    co_await WaitForSeconds{0.3f};

    FollowCarWithOrbitCamera();
    co_await WaitForSeconds{5.f};

    if (ParkedText) ParkedText->gameObject()->SetActive(false);
    if (Panels.size() > kFinishPanel) OpenPanel(Panels[kFinishPanel].get());
    if (ParkedPercentText) ParkedPercentText->gameObject()->SetActive(true);
    // Waits half a second, then counts from 0 to the percent in 0.6 seconds; being awaited, it
    // holds back the steps below.
    co_await CountToCoins(0.f, percent, ParkedPercentText.get(), 0.6f, false, true, 0.5f, false);

    if (ParkedPercentIMage) DOFillAmount(ParkedPercentIMage.get(), percent / 100.f, 0.6f)->SetEase(Ease::InOutSine);
    // OnLevelUp shows this object and hides the experience bar, so after a rank-up there is no bar
    // to fill.
    if (Shown(OnLevelUpGo)) {
        co_await WaitForSeconds{0.3f};
    } else {
        co_await CountToCoins(0.f, PlayerProfile::GetCurrentEXP(), FinishXP.get(), 0.6f, false, false, 0.5f, true);
        if (FinishXPIMG)
            DOFillAmount(FinishXPIMG.get(), PlayerProfile::GetCurrentEXP() / 1000.f, 0.6f)->SetEase(Ease::InOutSine);
        co_await WaitForSeconds{0.3f};
    }

    // Coins that were not saved must not be counted up as if they were owned; the notice takes
    // their place.
    if (rewardsNotSaved_) ShowNotSaved();
    else co_await CountTo(coins, FinishCoins.get(), 1.f);
    // The time figure is shown doubled: 30 counts up to 60.
    co_await CountTo(time * 2, FinishTime.get(), 0.3f);
    co_await CountTo(exp, FinishExp.get(), 0.5f);
    co_await WaitForSeconds{3.f};
    if (!PrefKeys::IsOffline.Has()) Disconnect();
}

// Hands the view to an orbit camera on the main camera, adding one if there is none. Without a car
// or a main camera nothing changes and the driving camera stays on.
void CanvasManager::FollowCarWithOrbitCamera() {
    VehicleSceneManager* sm = VehicleSceneManager::Instance();
    CarController* car = sm ? sm->activePlayerVehicle.get() : nullptr;
    Camera* main = Camera::main();
    if (!car || !main) return;
    auto* orbit = main->GetComponent<OrbitCamera>();
    if (!orbit) orbit = main->gameObject()->AddComponent<OrbitCamera>();
    orbit->SetTarget(car->transform());
    orbit->SetEnabled(true);
    // Switched off so that the driving camera no longer steers the view against the orbit camera.
    if (sm->activePlayerCamera) sm->activePlayerCamera->SetEnabled(false);
}

void CanvasManager::SetParkingDoneText(float percent) {
    if (!ParkedText) return;
    if (percent > 99.f) ParkedText->text = "PERFECT PARK !";
    else if (percent > 97.f && percent < 99.f) ParkedText->text = "AMAZING PARk !";
    else if (percent > 90.f && percent < 97.f) ParkedText->text = "GREAT PARk !";
    ParkedText->gameObject()->SetActive(true);
}

// Counts a label from 0 up to target while the reward sound loops. It runs on unscaled time, so
// the time scale does not slow it.
Routine CanvasManager::CountTo(int target, Text* text, float timeTarget) {
    // Held as a Ref because the label can disappear while the routine waits; the count then runs
    // on without writing.
    Ref<Text> label(text);
    const int start = 0;
    if (MusicController* m = Music()) m->RewardLoop(true);
    float elapsed = 0.f;
    while (elapsed < timeTarget) {
        elapsed += Time::unscaledDeltaTime;
        // Clamping makes the last step exactly 1, so the count ends on the target itself: with
        // target 50, half the time shows 25 and the last frame 50.
        const float f = Mathf::Clamp01(elapsed / timeTarget);
        if (label) label->text = Number(static_cast<int>(Mathf::LerpUnclamped(start, target, f)));
        co_await EndOfFrame{};
    }
    // With no time to run, the loop is never entered, so the target is written here.
    if (label && timeTarget <= 0.f) label->text = Number(target);
    StopCountUpSound();
}

// The variant of CountTo for fractional values, with a start value, a delay before the sound
// begins and a choice of text format.
Routine CanvasManager::CountToCoins(float from, float target, Text* text, float timeTarget, bool isK, bool isPercent,
                                    float delay, bool isXP) {
    Ref<Text> label(text);
    if (delay > 0.f) co_await WaitForSeconds{delay};
    const float start = from;
    if (MusicController* m = Music()) m->RewardLoop(true);
    float elapsed = 0.f;
    while (elapsed < timeTarget) {
        elapsed += Time::unscaledDeltaTime;
        const float value = Mathf::LerpUnclamped(start, target, Mathf::Clamp01(elapsed / timeTarget));
        if (label) label->text = CountText(value, isK, isPercent, isXP);
        co_await EndOfFrame{};
    }
    StopCountUpSound();
}

// The first flag that is set wins, in the order isK, isPercent, isXP. So 1500 with isK reads
// "1.5K", 98.76 with isPercent "98.8%" and 250 with isXP "250/1000".
std::string CanvasManager::CountText(float value, bool isK, bool isPercent, bool isXP) {
    if (isK) return FormatGeneral(value / 1000.f) + "K";
    if (isPercent) return FormatFixed(value, 1) + "%";
    if (isXP) return FormatFixed(value, 0) + "/1000";
    return FormatGeneral(value);
}

// Reached through RankUpHook, and reads the new rank from PlayerProfile::Level. The badge is child
// 0 of LevelUpGo; its child 4 holds the rank text and its child 2 the fill image, and a missing
// child skips only its own step.
void CanvasManager::OnLevelUp() {
    if (MusicController* m = Music()) m->OpenUi();
    Transform* badge =
        LevelUpGo && LevelUpGo->transform()->childCount() > 0 ? LevelUpGo->transform()->GetChild(0) : nullptr;
    if (badge && badge->childCount() > 4)
        if (auto* rank = badge->GetChild(4)->gameObject()->GetComponent<Text>())
            rank->text = Number(PlayerProfile::Level);
    Show(LevelUpGo, true);
    if (badge && badge->childCount() > 2)
        if (auto* fill = badge->GetChild(2)->gameObject()->GetComponent<Image>())
            DOFillAmount(fill, 1.f, 0.3f)->SetEase(Ease::InOutSine)->SetDelay(0.3f);
    // The bar's parent is hidden, which takes the frame and label under it away as well.
    if (FinishXPIMG)
        if (Transform* bar = FinishXPIMG->transform()->parent()) bar->gameObject()->SetActive(false);
    if (OnLevelUpGo) {
        // FinishLevelCo reads this active state to decide whether to skip the experience count.
        OnLevelUpGo->SetActive(true);
        if (auto* line = OnLevelUpGo->GetComponentInChildren<Text>(true))
            line->text = "RANK " + Number(PlayerProfile::Level);
    }
    HideDashboard();
}

// Offers the doubled reward for watching an ad. Without an ads manager, or when the player has
// bought ads away, the call ends without a reward.
void CanvasManager::Rewardsx2() {
    Time::timeScale = 1.f;
    Debug::Log("Rewards x 2");
    if (x2Credited_) return;  // the doubled reward of this level has been paid
    AdsManager* ads = Ads();
    if (!ads) return;
    Ref<CanvasManager> self(this);
    // The ad reports back later, perhaps after this screen is gone, so the callback tests its Ref.
    ads->ShowRewardedAd([self] {
        if (self) self->x2Rewards();
    });
}

// Has to be called before FinishLevelCo reaches the coins, as the flag is read at that step.
void CanvasManager::RewardsNotSaved() { rewardsNotSaved_ = true; }

void CanvasManager::ShowNotSaved() {
    if (FinishCoins) FinishCoins->text = PlayerProfile::kNotSavedNotice;
}

void CanvasManager::x2Rewards() {
    // Tested again here because two ads could be started before the first one reports back.
    if (x2Credited_) return;
    LevelManager* rules = LevelManager::instance.get();
    const int coins = rules ? rules->TempCoins : 0;
    const int xp = rules ? rules->TempXP : 0;
    // What the screen shows doubled is what the player owns: the level credited one award each,
    // and an award that was never saved is not doubled.
    const bool saved = !rewardsNotSaved_ && PlayerProfile::Change([coins, xp] {
        if (coins != 0) PlayerProfile::AddCoins(coins);
        if (xp != 0) PlayerProfile::AddEXP(xp);
    });
    if (!saved) {
        ShowNotSaved();
        return;
    }
    // Set only after a successful save, so a failed attempt does not use up the doubling.
    x2Credited_ = true;

    if (Panels.size() > kFinishPanel && Panels[kFinishPanel])
        DOScale(Panels[kFinishPanel]->transform(), 1.f, 0.4f)->SetEase(Ease::InOutQuad)->SetDelay(0.1f);
    if (MusicController* m = Music()) m->WinSound();
    Show(CameraEffect, true);
    Debug::Log("x2 rewards");
    // With TempCoins at 100, the level paid 100, this call added 100 more, and the label counts to
    // 200.
    StartCoroutine(CountTo(2 * coins, FinishCoins.get(), 1.5f));
    StartCoroutine(CountTo(2 * xp, FinishExp.get(), 1.5f));
    Debug::Log("ITS OK GET x2 REWARDS");
}
