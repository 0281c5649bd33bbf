/*
 * Builds a one-line text of how a car is drawn by reading its renderers, child objects and
 * controller, not the customisation record, so a colour under preview shows up as well.
 * DescribeCarLook finds the components and joins the pieces in a fixed order; each helper turns
 * one part into text. Nothing on the car is changed. A part that can't be read becomes a
 * placeholder such as "-" or "none", so the later pieces still follow.
 */
#include "garage/CarLook.hpp"

#include <cmath>
#include <cstdio>

#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/CarController.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/PlateHandler.hpp"

using namespace engine;

namespace {

// Clamps each channel to 0..1 before scaling, so a brighter value prints as FF and two digits are
// always enough: 0.5 gives 127.5, rounded to 128, printed as 80. A channel stored at
// CarCustomize::kLeastChannel comes to about 0.06 and prints as 00.
std::string Hex(Color c, bool alpha) {
    auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    char buf[16];
    if (alpha) std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    else std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string ColorOf(const MeshRenderer* renderer, int slot, bool alpha) {
    // The slot is checked against the material list before it is used as an index; an empty slot
    // also gives "-".
    if (!renderer || slot < 0 || slot >= static_cast<int>(renderer->sharedMaterials.size()) ||
        !renderer->sharedMaterials[static_cast<size_t>(slot)])
        return "-";
    return Hex(renderer->sharedMaterials[static_cast<size_t>(slot)]->color(), alpha);
}

std::string WithoutCloneSuffix(std::string name) {
    static const std::string suffix = "(Clone)";
    // Loops because a copy of a copy carries the suffix more than once: "Wheel
    // Steel(Clone)(Clone)" becomes "Wheel Steel". Only the end of the name is cut.
    while (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

// The wheel model on the front left pivot: its newest child (a replaced one goes at the frame's end).
const GameObject* FittedWheel(const GameObject& car) {
    const auto* controller = car.GetComponent<CarController>();
    const Transform* pivot = controller ? controller->FrontLeftWheelTransform.get() : nullptr;
    if (!pivot || pivot->childCount() == 0) return nullptr;
    return pivot->GetChild(pivot->childCount() - 1)->gameObject();
}

// The index of the spoiler child shown; "none" when none is, or when the one shown draws nothing.
std::string SpoilerShown(const CarCustomize& look) {
    const Transform* point = look.SpoilerSpawnPoint.get();
    if (point)
        for (int i = 0; i < point->childCount(); ++i)
            if (const GameObject* spoiler = point->GetChild(i)->gameObject(); spoiler->activeSelf())
                return spoiler->GetComponentInChildren<MeshRenderer>() ? std::to_string(i) : "none";
    return "none";
}

// The plate in use and the text it shows.
std::string PlateShown(const GameObject& car) {
    const auto* plate = car.GetComponent<PlateHandler>();
    if (!plate) return "-";
    // Only plate 1 is tested: whenever it is absent or inactive the answer is "EU", even if no
    // other plate is active.
    const bool usa = plate->Plates[1] && plate->Plates[1]->activeSelf();
    // A text under a hidden plate is itself still active, so the whole parent chain has to be
    // checked to find the one on screen.
    for (const auto& text : plate->Texts)
        if (text && text->gameObject()->activeInHierarchy())
            return std::string(usa ? "USA" : "EU") + " \"" + text->text + "\"";
    return usa ? "USA" : "EU";
}

// The driver's suit, by its material's name.
std::string DriverShown(const CarCustomize& look) {
    for (const auto& body : look.DriverBodyMaterials)
        if (body && body->sharedMaterial()) return "\"" + body->sharedMaterial()->name + "\"";
    return "-";
}

}  // namespace

std::string DescribeCarLook(const GameObject& car) {
    const auto* look = car.GetComponent<CarCustomize>();
    if (!look) return "(no customisation)";
    std::string line = "paint " + ColorOf(look->BodyRenderer.get(), look->BodyOrder, false);
    line += " glass " + ColorOf(look->GlassRenderer.get(), 0, true);
    const GameObject* wheel = FittedWheel(car);
    // The rim is child 1 of the wheel model, so at least two children are needed; otherwise the
    // rim colour is "-" while the wheel's name is still given.
    const Transform* rim = wheel && wheel->transform()->childCount() > 1 ? wheel->transform()->GetChild(1) : nullptr;
    line += " rim " + ColorOf(rim ? rim->gameObject()->GetComponent<MeshRenderer>() : nullptr, 0, false);
    line += " wheel \"" + (wheel ? WithoutCloneSuffix(wheel->name) : std::string("-")) + "\"";
    line += " spoiler " + SpoilerShown(*look);
    line += " plate " + PlateShown(car);
    line += " driver " + DriverShown(*look);
    const auto* controller = car.GetComponent<CarController>();
    const bool lit = controller && (controller->lowBeamHeadLightsOn || controller->highBeamHeadLightsOn);
    line += lit ? " lights on" : " lights off";
    return line;
}
