#include <cmath>
#include <cstdio>
#include <ostream>
#include <unordered_set>

#include "app/runner/ScriptRunner.hpp"
#include "app/runner/ShowText.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/ColorPicker.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/CarCustomize.hpp"
#include "garage/CarLook.hpp"
#include "garage/GarageUI.hpp"
#include "online/Test.hpp"

using namespace engine;

namespace runner {

namespace {

// The label of a button: its own text, else the first text below it.
const Text* LabelOf(const GameObject* go) {
    if (auto* t = go->GetComponent<Text>()) return t;
    return go->GetComponentInChildren<Text>();
}

// Whether a text needs no line of its own: its button's line shows it already, or it is an empty
// text on a button (a card's map title on a passed level).
bool SaidByButton(const GameObject* go, const Text* text) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (const GameObject* holder = t->gameObject(); holder->GetComponent<Button>())
            return LabelOf(holder) == text || text->text.empty();
    return false;
}

// Whether the object is one a person names on the screen: a visible control or text (not the
// label its button shows already), or an area that takes a touch.
bool Nameable(GameObject* go) {
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (!b || !IsVisible(b)) continue;
        if (auto* t = dynamic_cast<const Text*>(b)) {
            if (!SaidByButton(go, t)) return true;
        } else if (dynamic_cast<const Button*>(b) || dynamic_cast<const Toggle*>(b) || dynamic_cast<const InputField*>(b) ||
                   dynamic_cast<const Dropdown*>(b) || dynamic_cast<const Slider*>(b) || dynamic_cast<const Scrollbar*>(b) ||
                   dynamic_cast<const ColorPickerBase*>(b) || EventSystem::PressTarget(go) == go) {
            return true;
        }
    }
    return go->GetComponent<TextMesh>() != nullptr;
}

}  // namespace

// The text an object shows: what was typed into its input field, else its 3D text, else its label.
std::optional<std::string> TextOf(const GameObject* go) {
    if (const auto* field = go->GetComponent<InputField>()) return field->text();
    if (const auto* list = go->GetComponent<Dropdown>()) return list->selected() ? list->selected()->text : std::string();
    if (const auto* text3d = go->GetComponent<TextMesh>()) return text3d->text;
    if (const Text* t = LabelOf(go)) return t->text;
    return std::nullopt;
}


// A picked colour as #RRGGBBAA.
std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

void ScriptRunner::Show() {
    Scene* scene = SceneManager::GetActiveScene();
    out_ << "scene: " << (scene ? scene->name() : "(none)") << "\n";
    ForEachLoadedObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        if (auto* b = go->GetComponent<Button>(); b && IsVisible(b)) {
            const Text* label = LabelOf(go);
            out_ << "  button " << go->Path() << " " << Quote(label ? label->text : "")
                 << (b->interactable && IsReachable(b) ? "" : " (locked)") << "\n";
            return;
        }
        if (auto* t = go->GetComponent<Text>(); t && IsVisible(t) && !SaidByButton(go, t))
            out_ << "  text   " << go->Path() << " " << Quote(t->text) << "\n";
        if (auto* f = go->GetComponent<InputField>(); f && IsVisible(f))
            out_ << "  input  " << go->Path() << " " << Quote(f->text()) << (f->interactable && IsReachable(f) ? "" : " (locked)")
                 << "\n";
        if (auto* i = go->GetComponent<Image>(); i && IsVisible(i) && i->fillAmount() < 1.f)
            out_ << "  fill   " << go->Path() << " " << i->fillAmount() << "\n";
        // A picture of the content's own (a flag) says which one it shows.
        if (auto* i = go->GetComponent<Image>(); i && IsVisible(i) && !i->sprite.empty() && LoadSprite(i->sprite))
            out_ << "  image  " << go->Path() << " " << Quote(i->sprite) << "\n";
        if (auto* d = go->GetComponent<Dropdown>(); d && IsVisible(d)) {
            const Dropdown::OptionData* o = d->selected();
            out_ << "  choice " << go->Path() << " " << Quote(o ? o->text : "") << " (" << d->options.size() << " options)"
                 << (o && !o->image.empty() ? " image " + o->image : "") << "\n";
        }
        if (auto* tg = go->GetComponent<Toggle>(); tg && IsVisible(tg))
            out_ << "  toggle " << go->Path() << (tg->isOn() ? " on" : " off") << "\n";
        if (auto* s = go->GetComponent<Slider>(); s && IsVisible(s))
            out_ << "  slider " << go->Path() << " " << s->value() << "\n";
        if (auto* s = go->GetComponent<Scrollbar>(); s && IsVisible(s))
            out_ << "  scroll " << go->Path() << " " << s->value() << "\n";
        // A layer part way through a fade (a fully clear or fully opaque one is not a fade).
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && g->alpha > 0.f && g->alpha < 1.f)
            out_ << "  fade   " << go->Path() << " " << g->alpha << "\n";
        if (auto* p = go->GetComponent<ColorPickerBase>(); p && IsVisible(p))
            out_ << "  picker " << go->Path() << " " << Hex(p->result()) << (p->interactable && IsReachable(p) ? "" : " (locked)")
                 << "\n";
        // Text in the scene itself: licence plates, labels over cars.
        if (auto* t = go->GetComponent<TextMesh>()) out_ << "  text3d " << go->Path() << " " << Quote(t->text) << "\n";
    });
    // The player's car as its dashboard would show it.
    if (auto* kit = VehicleSceneManager::Instance(); kit && kit->activePlayerVehicle) {
        const CarController* car = kit->activePlayerVehicle.get();
        const char* gear = car->NGear ? "N" : car->direction < 0 ? "R" : "D";
        out_ << "  car    " << car->gameObject()->Path() << " " << Mathf::RoundToInt(std::fabs(car->speed))
             << " km/h " << gear << (car->canControl ? "" : " (no control)") << "\n";
        if (car->GetComponent<CarCustomize>())
            out_ << "  look   " << car->gameObject()->Path() << " " << DescribeCarLook(*car->gameObject()) << "\n";
    }
    // Every online player's car, with the name over it and the look this peer gives it.
    for (const ::Test* player : ::Test::ByNetId())
        out_ << "  player " << player->gameObject()->Path() << " " << Quote(player->playerName)
             << (player->hasAuthority() ? " (own)" : "") << " " << DescribeCarLook(*player->gameObject()) << "\n";
    // What the scene's props and clock say of themselves.
    ForEachLoadedObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (const auto& c : go->components()) {
            auto* said = dynamic_cast<const Inspectable*>(c.get());
            auto* b = dynamic_cast<const Behaviour*>(c.get());
            if (!said || (b && !b->enabled())) continue;
            if (std::string line = said->InspectState(); !line.empty())
                out_ << "  state  " << go->Path() << " " << line << "\n";
        }
    });
    // The car on the garage's turntable, as a buyer sees it.
    if (const GarageUI* garage = GarageUI::instance.get(); garage && garage->SpawnedCar)
        out_ << "  look   " << garage->SpawnedCar->Path() << " " << DescribeCarLook(*garage->SpawnedCar) << "\n";
    // What can be heard right now.
    ForEachLoadedObject([&](GameObject* go) {
        for (auto* a : go->GetComponents<AudioSource>())
            if (a->isPlaying() && a->clip) out_ << "  sound  " << go->Path() << " " << Quote(a->clip->name) << "\n";
    });
    out_.flush();
}

std::vector<std::string> OnScreenPaths() {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    ForEachLoadedObject([&](GameObject* go) {
        if (!go->activeInHierarchy() || !Nameable(go)) return;
        if (std::string path = go->Path(); seen.insert(path).second) paths.push_back(std::move(path));
    });
    return paths;
}

}  // namespace runner
