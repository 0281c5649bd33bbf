#include "levels/CanvasManager.hpp"

#include "core/PlayerProfile.hpp"
#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/NumberFormat.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"

using namespace engine;

namespace {

constexpr int kPausePanel = 0, kFinishPanel = 1, kSettingsPanel = 2, kLostPanel = 3;

void Show(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

std::string Number(int v) { return std::to_string(v); }

}  // namespace

void CanvasManager::Awake() {
    instance = this;
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    StartCoroutine(FadeIn());
    PrefKeys::NextScene.Delete();
    if (PrefKeys::IsOffline.Has()) {
        if (ChatGo) {
            if (Transform* holder = ChatGo->transform()->parent()) Destroy(holder->gameObject());
            Show(ChatBTN, false);
        }
    }
    DisableMultiplayerButtons();
    if (PrefKeys::currentLevel.Get() == 0 && PrefKeys::PassedLevel.Get(0) == 0) {
        OpenPanel(FirstControls.get());
        Time::timeScale = 0.f;
        Debug::Log("INIT TUTORIALS NOW");
        Debug::Log("SHOW PICK CONTROLS");
    }
}

void CanvasManager::OpenPanel(GameObject* panel) {
    CloseAllPanels();
    if (!panel) return;
    panel->SetActive(true);
    FindButtons(panel);
}

void CanvasManager::CloseAllPanels() {
    for (int i = 0; i < static_cast<int>(Panels.size()); ++i)
        if (Shown(Panels[i])) ClosePanel(i);
}

void CanvasManager::ClosePanel(int index) {
    if (index >= 0 && index < static_cast<int>(Panels.size())) Show(Panels[index], false);
}

void CanvasManager::FindButtons(GameObject* panel) {
    Transform* window = panel->transform()->childCount() > 0 ? panel->transform()->GetChild(0) : nullptr;
    if (!window || window->childCount() == 0) return;
    ButtonsTemp.clear();
    if (window->childCount() <= 2) return;
    for (Transform* child : window->GetChild(2)->children()) {
        if (!child->gameObject()->CompareTag("Button")) continue;
        ButtonsTemp.push_back(child->gameObject());
        child->localScale = Vector3::zero();
    }
    for (size_t i = 0; i < ButtonsTemp.size(); ++i) {
        if (!ButtonsTemp[i]) continue;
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
    if (LostTextReason) LostTextReason->text = reason;
    if (Panels.size() > kLostPanel) OpenPanel(Panels[kLostPanel].get());
}

void CanvasManager::SetChatCount() {
    ++chatCount;
    if (ChatCounterText) {
        if (Transform* badge = ChatCounterText->transform()->parent()) badge->gameObject()->SetActive(true);
        ChatCounterText->text = Number(chatCount);
    }
}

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
            if (Transition) Transition->alpha = Mathf::Max(0.f, Transition->alpha - 0.01f);
        }
    }
    co_await NextFrame{};
    co_await WaitForSeconds{1.f};
}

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
        PrefKeys::NextScene.Delete();
        SceneManager::LoadScene(0);
    } else {
        SceneManager::LoadScene(scene);
    }
}

void CanvasManager::Pause() {
    if (!Panels.empty()) OpenPanel(Panels[kPausePanel].get());
    Time::timeScale = 0.f;
}

void CanvasManager::Resume() {
    Time::timeScale = 1.f;
    CloseAllPanels();
}

void CanvasManager::Settings() {
    if (Panels.size() > kSettingsPanel) OpenPanel(Panels[kSettingsPanel].get());
}

void CanvasManager::SkipLevel() { Time::timeScale = 1.f; }

void CanvasManager::NextLevel() { Time::timeScale = 1.f; }

void CanvasManager::Menu() {
    Time::timeScale = 1.f;
    StartCoroutine(FadeOut(0, true));
}

void CanvasManager::ChangeCamera() {}

void CanvasManager::OpenCloseChat(bool) {
    if (ChatGo) ChatGo->SetActive(!ChatGo->activeSelf());
}

void CanvasManager::CollisionSignal(bool isActive) { Show(CollisionSignalGo, isActive); }

void CanvasManager::policeEffect() { Show(PoliceEffect, true); }

void CanvasManager::CameraUIEffect() { Show(CameraEffect, true); }

Routine CanvasManager::FinishLevelCo(int coins, int exp, int time) {
    (void)coins;
    (void)exp;
    (void)time;
    co_return;
}

void CanvasManager::SetParkingDoneText(float percent) {
    if (!ParkedText) return;
    if (percent > 99.f) ParkedText->text = "PERFECT PARK !";
    else if (percent > 97.f && percent < 99.f) ParkedText->text = "AMAZING PARk !";
    else if (percent > 90.f && percent < 97.f) ParkedText->text = "GREAT PARk !";
    ParkedText->gameObject()->SetActive(true);
}

Routine CanvasManager::CountTo(int target, Text* text, float timeTarget) {
    Ref<Text> label(text);
    const int start = 0;
    float elapsed = 0.f;
    while (elapsed < timeTarget) {
        elapsed += Time::unscaledDeltaTime;
        const float f = Mathf::Clamp01(elapsed / timeTarget);
        if (label) label->text = Number(static_cast<int>(Mathf::LerpUnclamped(start, target, f)));
        co_await EndOfFrame{};
    }
}

Routine CanvasManager::CountToCoins(float from, float target, Text* text, float timeTarget, bool isK, bool isPercent,
                                    float delay, bool isXP) {
    Ref<Text> label(text);
    if (delay > 0.f) co_await WaitForSeconds{delay};
    const float start = from;
    float elapsed = 0.f;
    while (elapsed < timeTarget) {
        elapsed += Time::unscaledDeltaTime;
        const float value = Mathf::LerpUnclamped(start, target, Mathf::Clamp01(elapsed / timeTarget));
        if (label) label->text = CountText(value, isK, isPercent, isXP);
        co_await EndOfFrame{};
    }
}

std::string CanvasManager::CountText(float value, bool isK, bool isPercent, bool isXP) {
    if (isK) return FormatGeneral(value / 1000.f) + "K";
    if (isPercent) return FormatFixed(value, 1) + "%";
    if (isXP) return FormatFixed(value, 0) + "/1000";
    return FormatGeneral(value);
}

void CanvasManager::OnLevelUp() {
    if (LevelUpGo) {
        Transform* badge = LevelUpGo->transform()->childCount() > 0 ? LevelUpGo->transform()->GetChild(0) : nullptr;
        if (badge && badge->childCount() > 4)
            if (auto* rank = badge->GetChild(4)->gameObject()->GetComponent<Text>()) rank->text = Number(PlayerProfile::Level);
        LevelUpGo->SetActive(true);
        if (badge && badge->childCount() > 2)
            if (auto* fill = badge->GetChild(2)->gameObject()->GetComponent<Image>())
                DOFillAmount(fill, 1.f, 0.3f)->SetEase(Ease::InOutSine)->SetDelay(0.3f);
    }
    if (FinishXPIMG)
        if (Transform* bar = FinishXPIMG->transform()->parent()) bar->gameObject()->SetActive(false);
    if (OnLevelUpGo) {
        OnLevelUpGo->SetActive(true);
        if (auto* line = OnLevelUpGo->GetComponentInChildren<Text>(true)) line->text = "RANK " + Number(PlayerProfile::Level);
    }
}

void CanvasManager::Rewardsx2() {
    Time::timeScale = 1.f;
    Debug::Log("Rewards x 2");
}

void CanvasManager::x2Rewards() {}
