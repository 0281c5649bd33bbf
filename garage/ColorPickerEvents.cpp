/*
 * Hands a colour picker's current result to whatever should wear it. There are two ways to read
 * it: Result follows the VR flag, while FlatResult insists on the flat picker and serves the image
 * overloads through ToSwatch, which tints the swatch before GarageUI receives the same colour.
 * Both give an empty optional when the picker is missing, and then the target keeps its colour.
 */
#include "garage/ColorPickerEvents.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/NamedFields.hpp"
#include "garage/GarageUI.hpp"

using engine::Color;

void ColorPickerEvents::Awake() {
    if (VR) {
        cpVR = GetComponent<engine::VRColorPicker>();
        if (!cpVR)
            engine::Debug::LogError(
                "ColorPickerEvents is set to VR: it must sit on an object with the VR colour picker");
    } else {
        cpPC = GetComponent<engine::ColorPicker>();
        if (!cpPC) engine::Debug::LogError("ColorPickerEvents must sit on an object with the colour picker");
    }
}

std::optional<Color> ColorPickerEvents::Result() const {
    if (VR) return cpVR ? std::optional<Color>(cpVR->result()) : std::nullopt;
    return cpPC ? std::optional<Color>(cpPC->result()) : std::nullopt;
}

std::optional<Color> ColorPickerEvents::FlatResult() {
    // Set to VR, creation took only the VR picker: the garage's picker is the flat one all the same.
    if (!cpPC) cpPC = GetComponent<engine::ColorPicker>();
    // The lookup above is repeated until it finds a picker, so a missing one is logged at each
    // pick.
    if (!cpPC) {
        engine::Debug::LogError("ColorPickerEvents: no colour picker on " + gameObject()->name + " for the garage");
        return std::nullopt;
    }
    return cpPC->result();
}

std::optional<Color> ColorPickerEvents::ToSwatch(engine::Image* image) {
    const std::optional<Color> c = FlatResult();
    // A null image only skips the swatch: the colour still goes back, so the garage is updated
    // without one.
    if (c && image) image->color = *c;
    return c;
}

void ColorPickerEvents::PUBLIC_SetColor(engine::Image* image) {
    if (const auto c = ToSwatch(image))
        if (GarageUI* garage = GarageUI::instance.get()) garage->ApplyTempColor(*c);
}

void ColorPickerEvents::PUBLIC_SetColorWheel(engine::Image* image) {
    if (const auto c = ToSwatch(image))
        if (GarageUI* garage = GarageUI::instance.get()) garage->ApplyWheelColor(*c);
}

void ColorPickerEvents::PUBLIC_SetColorGlass(engine::Image* image) {
    if (const auto c = ToSwatch(image))
        if (GarageUI* garage = GarageUI::instance.get()) garage->ApplyGlassColor(*c);
}

void ColorPickerEvents::PUBLIC_SetColor(engine::Text* text) {
    if (const auto c = Result(); c && text) text->color = *c;
}

void ColorPickerEvents::PUBLIC_SetColor(engine::MeshRenderer* renderer) {
    if (const auto c = Result(); c && renderer) renderer->material()->SetMainColor(*c);
}

// Writes to the given material itself, so whatever else draws with it changes too.
void ColorPickerEvents::PUBLIC_SetColor(const engine::MaterialPtr& material) {
    if (const auto c = Result(); c && material) material->SetMainColor(*c);
}

void ColorPickerEvents::PUBLIC_SetColor(engine::TextMesh* text) {
    if (const auto c = Result(); c && text) text->color = *c;
}

void ColorPickerEvents::PUBLIC_SetColor_FindObjectsByTag(const std::string& Tag) {
    const auto c = Result();
    if (!c) return;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(Tag))
        if (auto* renderer = go->GetComponent<engine::Renderer>()) renderer->material()->SetMainColor(*c);
}

// Stores the name alone; the overload that takes only a component uses it later, so the name must
// be set first.
void ColorPickerEvents::PUBLIC_SetColor_Mono(const std::string& VariableName) { targetVar = VariableName; }

void ColorPickerEvents::PUBLIC_SetColor_Mono(engine::Component* component) {
    PUBLIC_SetColor_Mono(component, targetVar);
}

void ColorPickerEvents::PUBLIC_SetColor_Mono(engine::Component* component, const std::string& Variable) {
    auto* fields = dynamic_cast<engine::NamedFields*>(component);
    const auto c = Result();
    if (!fields || !c) return;
    const auto field = fields->FieldNamed(Variable);
    if (!field) return;
    // The variant holds a pointer to the component's own field and get_if returns a pointer to
    // that, hence the two dereferences; another type gives null and nothing is written.
    if (Color* const* colour = std::get_if<Color*>(&*field)) **colour = *c;
}
