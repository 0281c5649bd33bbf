/*
 * Adds the garage's interactive parts to a scene that already has its camera and panels: a pivot
 * that turns the view, day and night lights, finish sliders and upgrade rows. Each part is a
 * component with its widgets stored in its fields, and the widgets call back into it through a Ref
 * that is tested first. Camera and panels come from GarageUI; where one is missing, the piece that
 * needs it is left out.
 */
#include "scenes/GarageTurntable.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/Light.hpp"
#include "engine/vehicle/OrbitCamera.hpp"
#include "garage/CarTextureSliders.hpp"
#include "garage/GarageNightDay.hpp"
#include "garage/GarageRotatingUI.hpp"
#include "garage/GarageScript.hpp"
#include "garage/GarageUI.hpp"
#include "garage/UpgradingManager.hpp"
#include "scenes/SceneBuild.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

// The camera rides on a pivot over the car; the turntable area of the screen turns the pivot.
void BuildTurntable(GarageUI& g, Transform* canvas) {
    // The pivot has no parent and stays at the origin, where the car stands, so turning it carries
    // the camera around the car. Without an orbit camera the pivot and the touch area are still
    // made.
    GameObject* pivot = GameObject::Create("CameraPivot");
    if (OrbitCamera* orbit = g.cameraOrbit.get()) orbit->transform()->SetParent(pivot->transform(), false);
    auto* turntable = pivot->AddComponent<GarageScript>();
    turntable->cameraPivot = pivot->transform();

    // Behind every other widget, the whole screen.
    GameObject* area = GameObject::Create("Turntable", canvas);
    // Index 0 puts the area behind widgets made before it as well. Buttons in front get their
    // touches first, and only those that miss them turn the view.
    area->transform()->SetSiblingIndex(0);
    // The image is invisible, but it gives the area a surface that touches can hit.
    area->AddComponent<Image>()->color = Color::clear();
    area->AddComponent<GarageRotatingUI>()->garageScript = turntable;
}

// A ceiling lamp on by day, and the day light that dims at night.
void BuildGarageLights(Transform* canvas) {
    GameObject* lights = GameObject::Create("GarageLights");
    GameObject* sun = AddNode(lights->transform(), "DayLight", {0.f, 6.f, 0.f}, {50.f, -30.f, 0.f});
    auto* day = sun->AddComponent<Light>();
    day->intensity = 1.f;
    GameObject* lamp = AddNode(lights->transform(), "CeilingLamp", {0.f, 4.5f, 0.f});
    auto* ceiling = lamp->AddComponent<Light>();
    ceiling->type = LightType::Point;
    // From a height of 4.5, a range of 12 meets the floor up to about 11 from the centre: well
    // past the turntable, short of the room's edges at 15.
    ceiling->range = 12.f;
    ceiling->intensity = 1.2f;
    auto* switcher = lights->AddComponent<GarageNightDay>();
    switcher->CurrentLight = ceiling;
    switcher->DayLights.push_back(day);

    Ref<GarageNightDay> s(switcher);
    GameObject* controls = GameObject::Create("Lighting", canvas);
    ui::PushButton(controls->transform(), "Day", "DAY", [s] {
        if (s) s->SetDay();
    });
    ui::PushButton(controls->transform(), "Night", "NIGHT", [s] {
        if (s) s->SetNight();
    });
}

// Makes a captioned slider that calls `set` on every change. The setter takes no value, so it
// depends on the component's own field; the caller must store the returned slider there.
Slider* FinishSlider(Transform* panel, const std::string& name, CarTextureSliders* sliders,
                     void (CarTextureSliders::*set)()) {
    GameObject* row = GameObject::Create(name, panel);
    // Any other name falls through to METALLIC, so a new slider needs a case of its own here.
    ui::Label(row->transform(), "Name",
              name == "Transparency" ? "TRANSPARENCY"
              : name == "Smooth"     ? "SMOOTHNESS"
                                     : "METALLIC");
    auto* slider = GameObject::Create("Slider", row->transform())->AddComponent<Slider>();
    Ref<CarTextureSliders> s(sliders);
    slider->onValueChanged.AddListener([s, set](float) {
        if (CarTextureSliders* x = s.get()) (x->*set)();
    });
    return slider;
}

// Metallic look and smoothness on the paint panel, transparency on the tint panel.
void BuildBodySliders(GarageUI& g) {
    // The size is tested first so that indexes 2 and 5 are in range. If either panel is missing,
    // neither gets sliders.
    if (g.Canvases.size() < 6 || !g.Canvases[2] || !g.Canvases[5]) return;
    GameObject* holder = GameObject::Create("Finish", g.Canvases[2]->transform());
    auto* sliders = holder->AddComponent<CarTextureSliders>();
    sliders->Metallic = FinishSlider(holder->transform(), "Metallic", sliders, &CarTextureSliders::SetMettalic);
    sliders->Smooth = FinishSlider(holder->transform(), "Smooth", sliders, &CarTextureSliders::SetSmooth);
    GameObject* glass = GameObject::Create("Finish", g.Canvases[5]->transform());
    // A second component, so each holds only its own panel's sliders: Metallic and Smooth on the
    // first, Transparency on this one. Code in CarTextureSliders cannot count on all three being
    // set.
    auto* glassSliders = glass->AddComponent<CarTextureSliders>();
    glassSliders->Transparency =
        FinishSlider(glass->transform(), "Transparency", glassSliders, &CarTextureSliders::SetTransparency);
}

// Engine and brake rows on the car panel; each opens at a rank of its own.
void BuildUpgrades(GarageUI& g) {
    if (g.Canvases.empty() || !g.Canvases[0]) return;
    GameObject* strip = GameObject::Create("Upgrades", g.Canvases[0]->transform());
    struct Row {
        const char* name;
        UpgradingManager::upgradeType type;
        int minLevel;
    };
    // The braced list lives until the loop ends, so `r` can refer into it.
    for (const Row& r : {Row{"Engine", UpgradingManager::upgradeType::engine, 3},
                         Row{"Brake", UpgradingManager::upgradeType::brake, 2}}) {
        // The button's own label shows the level.
        Button* button = ui::PushButton(strip->transform(), r.name, "LVL 0");
        ui::Label(button->transform(), "Name", r.name == std::string("Engine") ? "ENGINE" : "BRAKE");
        auto* row = button->gameObject()->AddComponent<UpgradingManager>();
        row->upgradeTypeCurrent = r.type;
        row->MinLevel = r.minLevel;
        // The level text is found by the child name "Text", which must exist, as the result is
        // used directly. The "Name" label is a separate child, so a new level does not overwrite
        // it.
        row->CurrentTxtLevel = button->transform()->Find("Text")->gameObject()->GetComponent<Text>();
        row->Locked = ui::Picture(button->transform(), "Lock", "Lock")->gameObject();
        Ref<UpgradingManager> m(row);
        // Added only now, because the handler needs the component, and the component needs the
        // button to sit on.
        button->onClick.AddListener([m] {
            if (m) m->UpgradeNow();
        });
    }
}

}  // namespace

// The four steps do not use each other's results, but they rely on cameraOrbit and Canvases being
// filled before the call.
void BuildGarageTurntable(GarageUI& g, Transform* canvas) {
    BuildTurntable(g, canvas);
    BuildGarageLights(canvas);
    BuildBodySliders(g);
    BuildUpgrades(g);
}

}  // namespace scenes
