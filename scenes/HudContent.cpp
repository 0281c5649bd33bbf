/*
 * Builds the level HUD as a tree of objects and stores its widgets in the fields of the components
 * that work with them: CanvasManager, SettingsManager, MobileControls and Chat. BuildLevelHud
 * creates the canvas and its CanvasManager, then passes them to the helpers, which add the panels,
 * effects and controls one after another. Most button callbacks hold a Ref to their component and
 * test it before the call, so a press does nothing once the Ref is empty. What the level rules
 * need goes back to the caller in LevelHud.
 */
#include "scenes/HudContent.hpp"

#include <functional>
#include <string>

#include "core/SettingsManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/MobileControls.hpp"
#include "engine/vehicle/SteeringWheel.hpp"
#include "levels/CanvasManager.hpp"
#include "online/Chat.hpp"
#include "online/Test.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {
namespace {

// A panel as the button pop-in expects it: child 0 "Window" holding the title (0), the body (1)
// and the row of buttons (2).
struct PanelParts {
    // The root that is shown and hidden as a whole; callers put their own widgets under the other
    // two.
    GameObject* panel;
    Transform* body;
    Transform* buttons;
};

// Returns the frame already hidden, so callers fill a panel while it is inactive and nothing shows
// until it is switched on.
PanelParts Panel(Transform* parent, const std::string& name, const std::string& title) {
    GameObject* panel = GameObject::Create(name, parent);
    Transform* window = GameObject::Create("Window", panel->transform())->transform();
    // Title, body and buttons have to be created in this order, as their child indexes follow from
    // it. A further child of the window belongs after them.
    ui::Label(window, "Title", title);
    Transform* body = GameObject::Create("Body", window)->transform();
    Transform* buttons = GameObject::Create("Buttons", window)->transform();
    panel->SetActive(false);
    return {panel, body, buttons};
}

// For the bottom row of a panel. The tag is what sets these buttons apart from those made with
// ui::PushButton directly, such as the choices in the settings body, which are not tagged here.
Button* RowButton(Transform* row, const std::string& name, const std::string& label, std::function<void()> onClick) {
    Button* b = ui::PushButton(row, name, label, std::move(onClick));
    b->gameObject()->tag = "Button";
    return b;
}

// Hands its argument back, so an object can be created, hidden and stored in one expression. The
// pointer must not be null.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// A titled line of the result screen; returns its value text.
Text* ResultLine(Transform* parent, const std::string& name, const std::string& title, const std::string& start) {
    Transform* line = GameObject::Create(name, parent)->transform();
    ui::Label(line, "Title", title);
    return ui::Label(line, "Value", start);
}

// Writes the finished panel into its slot of hud->Panels, so that vector must have its full size
// before this is called. The same holds for BuildSettingsPanel.
void BuildFinishPanel(CanvasManager* hud, Transform* root, const Ref<CanvasManager>& h) {
    PanelParts p = Panel(root, "FinishPanel", "LEVEL COMPLETE");
    Transform* accuracy = GameObject::Create("Accuracy", p.body)->transform();
    ui::Label(accuracy, "Title", "ACCURACY");
    hud->ParkedPercentText = ui::Label(accuracy, "Value", "0.0%");
    // Hides the percentage alone; the "ACCURACY" title and the gauge beside it are left on.
    Hidden(hud->ParkedPercentText->gameObject());
    hud->ParkedPercentIMage = ui::Picture(accuracy, "Gauge", "AccuracyGauge", true);

    Transform* xpBar = GameObject::Create("XPBar", p.body)->transform();
    hud->FinishXP = ui::Label(xpBar, "Value", "0/1000");
    hud->FinishXPIMG = ui::Picture(xpBar, "Fill", "XPBar", true);
    // Starts hidden, like the multiplier line below, so the result opens without it unless it is
    // switched on through the stored pointer.
    GameObject* rankLine = Hidden(GameObject::Create("RankLine", p.body));
    ui::Label(rankLine->transform(), "Value", "RANK");
    hud->OnLevelUpGo = rankLine;

    hud->FinishCoins = ResultLine(p.body, "Coins", "COINS", "0");
    hud->FinishTime = ResultLine(p.body, "TimeBonus", "TIME BONUS", "0");
    hud->FinishExp = ResultLine(p.body, "Exp", "XP", "0");
    GameObject* multiplier = Hidden(GameObject::Create("Multiplier", p.body));
    ui::Label(multiplier->transform(), "Value", "XP x2");
    hud->MultiplierGo = multiplier;

    // Online the match ends by itself: there is no next level and nothing to double.
    Button* next = RowButton(p.buttons, "Next", "NEXT LEVEL", [h] {
        if (h) h->NextLevel();
    });
    hud->DisableMultiplayer.push_back(next->gameObject());
    Button* x2 = RowButton(p.buttons, "Double", "x2 REWARDS", [h] {
        if (h) h->Rewardsx2();
    });
    hud->DisableMultiplayer.push_back(x2->gameObject());
    // Not added to DisableMultiplayer, unlike the two buttons before it, so the row keeps a way
    // out when those are switched off.
    RowButton(p.buttons, "Menu", "MENU", [h] {
        if (h) h->Menu();
    });
    hud->Panels[CanvasManager::kFinishPanel] = p.panel;
}

SettingsManager* BuildSettingsPanel(CanvasManager* hud, GameObject* canvas, const Ref<CanvasManager>& h) {
    PanelParts p = Panel(canvas->transform(), "SettingsPanel", "SETTINGS");
    // The component sits on the canvas and not on the settings panel, because the panel starts
    // inactive and the settings are also needed while it is closed, for instance by the first
    // control choice.
    auto* settings = canvas->AddComponent<SettingsManager>();
    Ref<SettingsManager> s(settings);
    Transform* gas = GameObject::Create("Gas", p.body)->transform();
    ui::Label(gas, "Title", "GAS");
    settings->Gradual = ui::PushButton(gas, "Gradual", "GRADUAL", [s] {
        if (s) s->SetGradualButton();
    });
    settings->Normal = ui::PushButton(gas, "Normal", "NORMAL", [s] {
        if (s) s->SetNormalButton();
    });
    Transform* steer = GameObject::Create("Steering", p.body)->transform();
    ui::Label(steer, "Title", "STEERING");
    settings->Arrows = ui::PushButton(steer, "Arrows", "ARROWS", [s] {
        if (s) s->SetArrowsControls();
    });
    settings->Steering = ui::PushButton(steer, "Wheel", "STEERING WHEEL", [s] {
        if (s) s->SetSteeringControls();
    });
    Transform* volume = GameObject::Create("Volume", p.body)->transform();
    ui::Label(volume, "Title", "VOLUME");
    auto* slider = GameObject::Create("Slider", volume)->AddComponent<Slider>();
    // Puts the handle at full without raising the event, so building the HUD does not count as the
    // player changing the volume.
    slider->SetValueWithoutNotify(1.f);
    // The new value is dropped: SetVolume takes no argument, and the slider is within its reach
    // through settings->Volume.
    slider->onValueChanged.AddListener([s](float) {
        if (s) s->SetVolume();
    });
    settings->Volume = slider;
    // Back makes the same call as the HUD's pause button, not Resume, so leaving the settings does
    // not itself ask for the game to go on.
    RowButton(p.buttons, "Back", "BACK", [h] {
        if (h) h->Pause();
    });
    hud->Panels[CanvasManager::kSettingsPanel] = p.panel;
    return settings;
}

// Only the root is stored in the HUD. Code that wants an inner part has to find it through the
// tree, where the badge's children are Title 0, Glow 1, Fill 2, Caption 3 and Rank 4, so keep both
// names and order.
void BuildLevelUp(CanvasManager* hud, Transform* root) {
    GameObject* levelUp = Hidden(GameObject::Create("LevelUp", root));
    Transform* badge = GameObject::Create("Badge", levelUp->transform())->transform();
    ui::Label(badge, "Title", "RANK UP !");
    ui::Picture(badge, "Glow", "RankGlow");
    ui::Picture(badge, "Fill", "RankFill", true);
    ui::Label(badge, "Caption", "NEW RANK");
    ui::Label(badge, "Rank", "1");
    hud->LevelUpGo = levelUp;
}

// Needs the SettingsManager that BuildSettingsPanel returns, since both buttons apply their choice
// through it.
void BuildFirstControls(CanvasManager* hud, Transform* root, const Ref<SettingsManager>& s) {
    PanelParts p = Panel(root, "FirstControls", "CHOOSE YOUR CONTROLS");
    Ref<GameObject> panel(p.panel);
    // Wraps a choice so that both buttons finish alike: apply the pick, close the panel, let time
    // run at normal speed. The time scale is set even if the panel is already gone, so the game
    // cannot stay frozen for that reason. Panel and pick are captured by value because the
    // callback outlives this function.
    auto choose = [panel](std::function<void()> pick) {
        return [panel, pick] {
            pick();
            if (panel) panel->SetActive(false);
            Time::timeScale = 1.f;
        };
    };
    RowButton(p.buttons, "Arrows", "ARROWS", choose([s] {
                  if (s) s->SetArrowsControls();
              }));
    RowButton(p.buttons, "Wheel", "STEERING WHEEL", choose([s] {
                  if (s) s->SetSteeringControls();
              }));
    hud->FirstControls = p.panel;
}

void BuildControls(Transform* root) {
    GameObject* go = GameObject::Create("Controls", root);
    auto* controls = go->AddComponent<MobileControls>();
    // These buttons get no click callback; MobileControls is given the objects themselves. Both
    // gas buttons are made and left on, and choosing between them is not done here.
    controls->gradualGasButton = ui::PushButton(go->transform(), "GradualGas", "GAS")->gameObject();
    controls->gasButton = ui::PushButton(go->transform(), "Gas", "GAS")->gameObject();
    controls->brakeButton = ui::PushButton(go->transform(), "Brake", "BRAKE")->gameObject();
    // Left and right share a parent, so one SetActive on it switches the pair.
    GameObject* arrows = GameObject::Create("Arrows", go->transform());
    controls->leftButton = ui::PushButton(arrows->transform(), "Left", "<")->gameObject();
    controls->rightButton = ui::PushButton(arrows->transform(), "Right", ">")->gameObject();
    controls->steeringArrows = arrows;
    GameObject* wheel = ui::Picture(go->transform(), "SteeringWheel", "SteeringWheel")->gameObject();
    wheel->AddComponent<SteeringWheel>();
    // The arrows stay on and the wheel is hidden, so the two ways of steering do not start out
    // together.
    controls->steeringWheel = Hidden(wheel);
}

// The chat of online play: the panel (history, its scroll bar, the line being typed and the send
// button) opened by the chat button, and the unread badge. The chat itself sits on the window that
// holds both, which is shown all through an online match, so that it hears lines while the
// panel is closed.
void BuildChat(CanvasManager* hud, Transform* root) {
    GameObject* window = GameObject::Create("ChatWindow", root);
    auto* chat = window->AddComponent<Chat>();
    hud->ChatGo = Hidden(GameObject::Create("Chat", window->transform()));
    Transform* panel = hud->ChatGo->transform();
    chat->chatHistory = ui::Label(panel, "Messages", "");
    chat->scrollbar = GameObject::Create("Scrollbar", panel)->AddComponent<Scrollbar>();
    // The field takes its limit from the constant in Test, so the two cannot drift apart.
    chat->chatMessage = ui::Field(panel, "Message", static_cast<int>(Test::kMaxChatChars));
    ui::PushButton(panel, "Send", "SEND", ui::Calls(*chat, &Chat::OnSend));
    // Placed beside the chat panel and not inside it: as a child it would be hidden along with the
    // closed panel, which is just when unread lines need counting.
    GameObject* badge = Hidden(GameObject::Create("ChatBadge", window->transform()));
    hud->ChatCounterText = ui::Label(badge->transform(), "Count", "0");
    // The whole window goes on the list, so the panel and the badge follow it. The button that
    // opens the chat is a separate object, kept in ChatBTN.
    hud->EnableMultiplayer.push_back(window);
}

}  // namespace

// The order of the steps matters: the panel list is sized before a helper stores into it, and the
// settings are built before the first control choice that uses them.
LevelHud BuildLevelHud(Transform* parent) {
    GameObject* canvas = GameObject::Create("LevelCanvas", parent);
    canvas->layer = 5;
    Transform* root = canvas->transform();
    auto* hud = canvas->AddComponent<CanvasManager>();
    Ref<CanvasManager> h(hud);
    // Panels are stored by index and not appended, so the slots must exist first; writing to an
    // empty vector would be out of bounds.
    hud->Panels.resize(CanvasManager::kPanelCount);
    LevelHud out;
    out.canvas = hud;

    Transform* timer = GameObject::Create("Timer", root)->transform();
    out.minsText = ui::Label(timer, "Minutes", "00");
    ui::Label(timer, "Colon", ":");
    out.secondsText = ui::Label(timer, "Seconds", "00");
    Transform* collisions = GameObject::Create("Collisions", root)->transform();
    ui::Label(collisions, "Title", "COLLISIONS");
    out.collisionText = ui::Label(collisions, "Count", "0/3");
    out.pressToParkGuide = Hidden(ui::Label(root, "PressToPark", "SHIFT TO NEUTRAL TO PARK")->gameObject());
    hud->CollisionSignalGo = Hidden(ui::Label(root, "CollisionSignal", "CRASH !")->gameObject());

    hud->PauseButton = ui::PushButton(root, "PauseButton", "PAUSE", [h] {
                           if (h) h->Pause();
                       })->gameObject();
    ui::PushButton(root, "CameraButton", "CAMERA", [h] {
        if (h) h->ChangeCamera();
    });
    // Passes true on every press, so this button asks for the chat to open and never to close.
    hud->ChatBTN = ui::PushButton(root, "ChatButton", "CHAT", [h] {
                       if (h) h->OpenCloseChat(true);
                   })->gameObject();
    BuildChat(hud, root);

    hud->ParkedText = ui::Label(root, "ParkedText", "PARKED !");
    Hidden(hud->ParkedText->gameObject());
    hud->PoliceEffect = Hidden(ui::Picture(root, "PoliceEffect", "PoliceLights")->gameObject());
    // Hangs under the picture, so it shows and hides with it.
    ui::Label(hud->PoliceEffect->transform(), "Label", "POLICE");
    hud->CameraEffect = Hidden(ui::Picture(root, "CameraEffect", "Flash")->gameObject());

    PanelParts pause = Panel(root, "PausePanel", "PAUSED");
    RowButton(pause.buttons, "Resume", "RESUME", [h] {
        if (h) h->Resume();
    });
    RowButton(pause.buttons, "Settings", "SETTINGS", [h] {
        if (h) h->Settings();
    });
    RowButton(pause.buttons, "Menu", "MENU", [h] {
        if (h) h->Menu();
    });
    hud->Panels[CanvasManager::kPausePanel] = pause.panel;

    BuildFinishPanel(hud, root, h);
    out.settings = BuildSettingsPanel(hud, canvas, h);

    PanelParts lost = Panel(root, "LostPanel", "LEVEL FAILED");
    hud->LostTextReason = ui::Label(lost.body, "Reason", "");
    Button* skip = RowButton(lost.buttons, "Skip", "SKIP LEVEL", [h] {
        if (h) h->SkipLevel();
    });
    hud->DisableMultiplayer.push_back(skip->gameObject());  // a duel lost is not a level to skip
    RowButton(lost.buttons, "Menu", "MENU", [h] {
        if (h) h->Menu();
    });
    hud->Panels[CanvasManager::kLostPanel] = lost.panel;

    BuildLevelUp(hud, root);
    BuildFirstControls(hud, root, out.settings);
    PanelParts wait = Panel(root, "WaitForOpponent", "OPPONENT PARKED FIRST");
    ui::Label(wait.body, "Info", "RETURNING TO THE GARAGE...");
    // No action is given here; the button is handed out in LevelHud for the caller to bind.
    out.leaveMatch = RowButton(wait.buttons, "Leave", "LEAVE NOW", {});
    // Kept in a field of its own, as the first control choice is, and not in a slot of Panels.
    hud->WaitForOpponent = wait.panel;

    BuildControls(root);

    // The group sits on the parent of the black picture, so a fade can work on the group and leave
    // the picture's colour alone. It is created after all other children of the canvas and so
    // comes last among them.
    GameObject* fade = GameObject::Create("Fade", root);
    hud->Transition = fade->AddComponent<CanvasGroup>();
    ui::Picture(fade->transform(), "Black", "Black")->color = Color::black();
    return out;
}

}  // namespace scenes
