#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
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
        } else if (dynamic_cast<const Button*>(b) || dynamic_cast<const Toggle*>(b) ||
                   dynamic_cast<const InputField*>(b) || dynamic_cast<const Dropdown*>(b) ||
                   dynamic_cast<const Slider*>(b) || dynamic_cast<const Scrollbar*>(b) ||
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
    if (const auto* list = go->GetComponent<Dropdown>())
        return list->selected() ? list->selected()->text : std::string();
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

namespace {

std::string Locked(bool reachable) { return reachable ? "" : " (locked)"; }

template <typename T>
std::string Number(T v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The widgets of one object, in the order `show` lists them.
void ReadWidgets(GameObject* go, std::vector<ScreenItem>& items) {
    const std::string path = go->Path();
    auto add = [&](const char* kind, std::string said, std::string text = "", bool pressable = false) {
        items.push_back({kind, path, std::move(said), std::move(text), pressable});
    };
    if (auto* b = go->GetComponent<Button>(); b && IsVisible(b)) {
        const Text* label = LabelOf(go);
        const std::string words = label ? label->text : "";
        const bool pressable = b->interactable && IsReachable(b);
        add("button", Quote(words) + Locked(pressable), words, pressable);
        return;
    }
    if (auto* t = go->GetComponent<Text>(); t && IsVisible(t) && !SaidByButton(go, t))
        add("text", Quote(t->text), t->text);
    if (auto* f = go->GetComponent<InputField>(); f && IsVisible(f))
        add("input", Quote(f->text()) + Locked(f->interactable && IsReachable(f)), f->text());
    if (auto* i = go->GetComponent<Image>(); i && IsVisible(i) && i->fillAmount() < 1.f)
        add("fill", Number(i->fillAmount()));
    // A picture of the content's own (a flag) says which one it shows.
    if (auto* i = go->GetComponent<Image>(); i && IsVisible(i) && !i->sprite.empty() && LoadSprite(i->sprite))
        add("image", Quote(i->sprite));
    if (auto* d = go->GetComponent<Dropdown>(); d && IsVisible(d)) {
        const Dropdown::OptionData* o = d->selected();
        add("choice",
            Quote(o ? o->text : "") + " (" + Number(d->options.size()) + " options)" +
                (o && !o->image.empty() ? " image " + o->image : ""),
            o ? o->text : "");
    }
    if (auto* tg = go->GetComponent<Toggle>(); tg && IsVisible(tg)) {
        const Text* label = LabelOf(go);
        add("toggle", tg->isOn() ? "on" : "off", label ? label->text : "", tg->interactable && IsReachable(tg));
    }
    if (auto* s = go->GetComponent<Slider>(); s && IsVisible(s)) add("slider", Number(s->value()));
    if (auto* s = go->GetComponent<Scrollbar>(); s && IsVisible(s)) add("scroll", Number(s->value()));
    // A layer part way through a fade (a fully clear or fully opaque one is not a fade).
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && g->alpha > 0.f && g->alpha < 1.f)
        add("fade", Number(g->alpha));
    if (auto* p = go->GetComponent<ColorPickerBase>(); p && IsVisible(p))
        add("picker", Hex(p->result()) + Locked(p->interactable && IsReachable(p)));
    // Text in the scene itself: licence plates, labels over cars.
    if (auto* t = go->GetComponent<TextMesh>()) add("text3d", Quote(t->text), t->text);
}

// The player's car as its dashboard would show it, and every online player's car with the name
// over it and the look this peer gives it.
void ReadCars(std::vector<ScreenItem>& items) {
    if (auto* kit = VehicleSceneManager::Instance(); kit && kit->activePlayerVehicle) {
        const CarController* car = kit->activePlayerVehicle.get();
        const std::string path = car->gameObject()->Path();
        const char* gear = car->NGear ? "N" : car->direction < 0 ? "R" : "D";
        items.push_back({"car", path,
                         std::to_string(Mathf::RoundToInt(std::fabs(car->speed))) + " km/h " + gear +
                             (car->canControl ? "" : " (no control)"),
                         "", false});
        if (car->GetComponent<CarCustomize>())
            items.push_back({"look", path, DescribeCarLook(*car->gameObject()), "", false});
    }
    for (const ::Test* player : ::Test::ByNetId())
        items.push_back({"player", player->gameObject()->Path(),
                         Quote(player->playerName) + (player->hasAuthority() ? " (own)" : "") + " " +
                             DescribeCarLook(*player->gameObject()),
                         player->playerName, false});
}

// What the scene's props and clock say of themselves.
void ReadStates(std::vector<ScreenItem>& items) {
    ForEachLoadedObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (const auto& c : go->components()) {
            auto* said = dynamic_cast<const Inspectable*>(c.get());
            auto* b = dynamic_cast<const Behaviour*>(c.get());
            if (!said || (b && !b->enabled())) continue;
            if (std::string line = said->InspectState(); !line.empty())
                items.push_back({"state", go->Path(), line, line, false});
        }
    });
}

}  // namespace

ScreenShot ReadScreen() {
    ScreenShot shot;
    Scene* scene = SceneManager::GetActiveScene();
    shot.scene = scene ? scene->name() : "(none)";
    ForEachLoadedObject([&](GameObject* go) {
        if (go->activeInHierarchy()) ReadWidgets(go, shot.items);
    });
    ReadCars(shot.items);
    ReadStates(shot.items);
    // The car on the garage's turntable, as a buyer sees it.
    if (const GarageUI* garage = GarageUI::instance.get(); garage && garage->SpawnedCar)
        shot.items.push_back({"look", garage->SpawnedCar->Path(), DescribeCarLook(*garage->SpawnedCar), "", false});
    // What can be heard right now.
    ForEachLoadedObject([&](GameObject* go) {
        for (auto* a : go->GetComponents<AudioSource>())
            if (a->isPlaying() && a->clip)
                shot.items.push_back({"sound", go->Path(), Quote(a->clip->name), a->clip->name, false});
    });
    return shot;
}

void PrintScreen(std::ostream& out, const ScreenShot& shot) {
    out << "scene: " << shot.scene << "\n";
    for (const ScreenItem& item : shot.items)
        out << "  " << std::left << std::setw(6) << item.kind << std::right << " " << item.path << " " << item.said
            << "\n";
    out.flush();
}

void ScriptRunner::Show() { PrintScreen(out_, ReadScreen()); }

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
