#include "scenes/GarageCustomisation.hpp"

#include <string>

#include "engine/ui/ColorPicker.hpp"
#include "garage/ColorPickerEvents.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;

namespace scenes {

namespace {

using PickerOperation = void (ColorPickerEvents::*)(Image*);

// A flat colour picker whose every pick goes through `operation` with the swatch beside it.
void AddPicker(Transform* panel, PickerOperation operation) {
    GameObject* go = GameObject::Create("Picker", panel);
    auto* picker = go->AddComponent<ColorPicker>();
    Ref<ColorPickerEvents> events(go->AddComponent<ColorPickerEvents>());
    Ref<Image> swatch(ui::Picture(panel, "Swatch", "Swatch"));
    picker->onValueChanged.AddListener([events, swatch, operation](Color) {
        if (events) (events.get()->*operation)(swatch.get());
    });
}

// Arrows and a counter for stepping through a catalogue.
Text* AddBrowser(Transform* panel, GarageUI& g, void (GarageUI::*prev)(), void (GarageUI::*next)()) {
    ui::PushButton(panel, "Prev", "<", ui::Calls(g, prev));
    ui::PushButton(panel, "Next", ">", ui::Calls(g, next));
    return ui::Label(panel, "Counter", "0 / 0");
}

}  // namespace

void BuildCustomisationPanels(GarageUI& g) {
    Transform* bar = g.CustomBar->transform();
    ui::PushButton(bar, "Wheels", "WHEELS", ui::Calls(g, &GarageUI::OpenWheelStore));
    ui::PushButton(bar, "Paint", "PAINT", ui::Calls(g, &GarageUI::OpenPaintStore));
    ui::PushButton(bar, "Plate", "PLATE", ui::Calls(g, &GarageUI::OpenPlate));
    ui::PushButton(bar, "Spoiler", "SPOILER", ui::Calls(g, &GarageUI::OpenSpoilers));
    ui::PushButton(bar, "Tint", "TINT", ui::Calls(g, &GarageUI::OpenGlassTint));

    Transform* wheels = g.Canvases.at(1)->transform();
    g.CurrentWHeel = AddBrowser(wheels, g, &GarageUI::PrevWheels, &GarageUI::NextWheels);
    // The rim colour is free: each pick is applied and kept at once.
    AddPicker(wheels, &ColorPickerEvents::PUBLIC_SetColorWheel);

    AddPicker(g.Canvases.at(2)->transform(), &ColorPickerEvents::PUBLIC_SetColor);

    Transform* plate = g.Canvases.at(3)->transform();
    g.PlateText = ui::Field(plate, "PlateText", 12);
    ui::PushButton(plate, "EU", "EU", ui::Calls(g, &GarageUI::SetEuPlate));
    ui::PushButton(plate, "USA", "USA", ui::Calls(g, &GarageUI::SetUSAPlate));

    g.CurrentSpoiler = AddBrowser(g.Canvases.at(4)->transform(), g, &GarageUI::PrevSpoiler, &GarageUI::NextSpoiler);

    AddPicker(g.Canvases.at(5)->transform(), &ColorPickerEvents::PUBLIC_SetColorGlass);

    // The panels' way back to the car panel (the garage's own back button hides in them).
    for (int i = 1; i <= 5; ++i)
        ui::PushButton(g.Canvases.at(static_cast<size_t>(i))->transform(), "Done", "DONE",
                       ui::Calls(g, &GarageUI::OpenStoreCar));
}

}  // namespace scenes
