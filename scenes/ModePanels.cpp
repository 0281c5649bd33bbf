/*
 * Builds the widgets of the driving modes under the player canvas and stores the timers, labels
 * and panels in its ModeManager. The race timer, test timer, time-out banner and fade overlay
 * start inactive, so none of them shows until it is activated. The lights and drift buttons are
 * not stored; they reach the manager through their click listeners instead.
 */
#include "scenes/ModePanels.hpp"

#include "levels/ModeManager.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

ModeManager* BuildModePanels(GameObject* playerCanvas, GameObject* parkTimer) {
    // BuildMap has already put a ModeManager on this canvas, so a plain add would ask for a second
    // one and wire the widgets to that.
    auto* modes = playerCanvas->GetComponent<ModeManager>();
    if (!modes) modes = playerCanvas->AddComponent<ModeManager>();
    Ref<ModeManager> m(modes);
    Transform* root = playerCanvas->transform();

    modes->LevelNumber = ui::Label(root, "LevelNumber", "LEVEL 1");
    modes->ParkTimer = parkTimer;

    GameObject* race = GameObject::Create("RaceTimer", root);
    ui::Label(race->transform(), "Time", "00:00");
    race->SetActive(false);
    modes->RaceTimer = race;

    GameObject* test = GameObject::Create("TestTimer", root);
    modes->TestMins = ui::Label(test->transform(), "Minutes", "TIME");
    modes->TestSecs = ui::Label(test->transform(), "Seconds", "00");
    test->SetActive(false);
    modes->TestTimer = test;

    modes->StartEngine = ui::PushButton(root, "StartEngine", "START ENGINE")->gameObject();

    GameObject* timeOut = ui::Label(root, "TimeOut", "TIME OUT")->gameObject();
    timeOut->SetActive(false);
    modes->TimeOut = timeOut;

    Button* lights = ui::PushButton(root, "LightsButton", "LIGHTS");
    Ref<Button> lightsRef(lights);
    // The listener holds Refs and tests the manager at each click, so a click that comes when the
    // manager is gone does nothing.
    lights->onClick.AddListener([m, lightsRef] {
        if (m) m->TurnOnLights(lightsRef.get());
    });
    Button* drift = ui::PushButton(root, "DriftButton", "DRIFT");
    Ref<Button> driftRef(drift);
    drift->onClick.AddListener([m, driftRef] {
        if (m) m->SetDrift(driftRef.get());
    });
    ModeManager::ChangeButtonColor(lights->GetComponent<Image>(), false);
    ModeManager::ChangeButtonColor(drift->GetComponent<Image>(), false);

    GameObject* fade = GameObject::Create("Transition", root);
    modes->Transition = fade->AddComponent<CanvasGroup>();
    ui::Picture(fade->transform(), "Black", "Black")->color = Color::black();
    fade->SetActive(false);
    return modes;
}

}  // namespace scenes
