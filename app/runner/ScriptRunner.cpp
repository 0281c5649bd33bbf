#include "app/runner/ScriptRunner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <istream>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include "app/runner/ShowMap.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/net/Transport.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/ColorPicker.hpp"
#include "engine/ui/Widgets.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/VehicleSceneManager.hpp"
#include "garage/CarCustomize.hpp"
#include "engine/render/Sprite.hpp"
#include "garage/CarLook.hpp"
#include "online/Test.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

namespace runner {

bool Tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string cur;
    bool inQuotes = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) cur += line[++i];
            else if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') cur += '\n', ++i;  // a text of several lines
            else if (c == '"') inQuotes = false;
            else cur += c;
        } else if (c == '"') {
            inQuotes = have = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return !inQuotes;
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, InputSink input, bool pace)
    : engine_(engine), out_(out), input_(std::move(input)), pace_(pace),
      finger_{Screen::width / 2.f, Screen::height / 2.f} {}

void ScriptRunner::StepFrames(int n) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        engine_.Step(kFrame);
        // A peer in another process keeps wall time: so does a run that talks to one.
        if (pace_ || net::Transport::openLinks > 0) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

namespace {

// A day of play at most per command: anything longer is a typing slip, not a wait.
constexpr int kMaxSeconds = 24 * 60 * 60;
constexpr int kMaxFrames = kMaxSeconds * 60;

bool ParseInt(const std::string& s, int& v) {
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        return used == s.size() && v >= 0;
    } catch (...) {
        return false;
    }
}

bool ParseSeconds(const std::string& s, float& v) {
    try {
        size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size() && std::isfinite(v) && v >= 0.f;
    } catch (...) {
        return false;
    }
}

// The label of a button: its own text, else the first text below it.
const Text* LabelOf(const GameObject* go) {
    if (auto* t = go->GetComponent<Text>()) return t;
    return go->GetComponentInChildren<Text>();
}

// The text an object shows: what was typed into its input field, else its 3D text, else its label.
std::optional<std::string> TextOf(const GameObject* go) {
    if (const auto* field = go->GetComponent<InputField>()) return field->text();
    if (const auto* list = go->GetComponent<Dropdown>()) return list->selected() ? list->selected()->text : std::string();
    if (const auto* text3d = go->GetComponent<TextMesh>()) return text3d->text;
    if (const Text* t = LabelOf(go)) return t->text;
    return std::nullopt;
}

// Whether a text needs no line of its own: its button's line shows it already, or it is an empty
// text on a button (a card's map title on a passed level).
bool SaidByButton(const GameObject* go, const Text* text) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (const GameObject* holder = t->gameObject(); holder->GetComponent<Button>())
            return LabelOf(holder) == text || text->text.empty();
    return false;
}

// A text in double quotes, on one line: a line break shows as \n, as a script writes it.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// A picked colour as #RRGGBBAA.
std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// A colour channel from 0 to 1.
bool ParseChannel(const std::string& s, float& v) { return ParseSeconds(s, v) && v <= 1.f; }

// The words from `first` on, joined by single spaces (the text of expect and type).
std::string WordsFrom(const std::vector<std::string>& w, size_t first) {
    std::string text = w[first];
    for (size_t i = first + 1; i < w.size(); ++i) text += " " + w[i];
    return text;
}

// Whether the object, or something below it, shows a widget (text, picture, control, field).
bool ShowsSomething(const GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && IsVisible(b)) return true;
    for (const Transform* child : go->transform()->children())
        if (ShowsSomething(child->gameObject())) return true;
    return false;
}

}  // namespace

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

int ScriptRunner::Execute(const std::vector<std::string>& w, const std::string& where) {
    const std::string& cmd = w[0];
    auto bad = [&](const std::string& why) {
        out_ << where << ": " << why << "\n";
        return kBadScript;
    };
    auto need = [&](size_t n, const char* usage) { return w.size() == n ? true : (bad(std::string("usage: ") + usage), false); };
    if (cmd == "frames") {
        int n;
        if (!need(2, "frames N")) return kBadScript;
        if (!ParseInt(w[1], n)) return bad("frames wants a whole number, got " + Quote(w[1]));
        if (n > kMaxFrames) return bad("frames wants at most " + std::to_string(kMaxFrames) + " (a day), got " + Quote(w[1]));
        StepFrames(n);
    } else if (cmd == "seconds") {
        float s;
        if (!need(2, "seconds S")) return kBadScript;
        if (!ParseSeconds(w[1], s)) return bad("seconds wants a number of seconds, got " + Quote(w[1]));
        // Checked before the conversion to frames, which would not fit an int.
        if (s > kMaxSeconds) return bad("seconds wants at most " + std::to_string(kMaxSeconds) + " (a day), got " + Quote(w[1]));
        StepFrames(std::max(1, static_cast<int>(std::lround(s / kFrame))));
    } else if (cmd == "click") {
        if (!need(2, "click PATH")) return kBadScript;
        GameObject* go = GameObject::Find(w[1]);
        if (!go) return bad("no active object at " + Quote(w[1]));
        auto* b = go->GetComponent<Button>();
        auto* tg = go->GetComponent<Toggle>();
        if (!b && !tg) return bad(Quote(w[1]) + " is not a button or a toggle");
        if (!(b ? b->Press() : tg->Press())) {
            out_ << where << ": " << Quote(w[1]) << " does not respond to a click\n";
            return kFailed;
        }
        out_ << "> click " << w[1] << "\n";
    } else if (cmd == "key") {
        if (!need(3, "key down|up NAME")) return kBadScript;
        if (w[1] != "down" && w[1] != "up") return bad("key wants down or up, got " + Quote(w[1]));
        if (input_.key && !input_.key(w[2], w[1] == "down")) return bad("no key is called " + Quote(w[2]));
    } else if (cmd == "touch") {
        return Touch(w, where);
    } else if (cmd == "drag") {
        return Drag(w, where);
    } else if (cmd == "slide") {
        return Slide(w, where);
    } else if (cmd == "show") {
        if (w.size() == 1) {
            Show();
        } else if (w[1] == "map" && w.size() <= 3) {
            float width = kMapWidth;
            if (w.size() == 3 && (!ParseSeconds(w[2], width) || width < 4.f || width > 2000.f))
                return bad("show map wants a width of 4 to 2000 metres, got " + Quote(w[2]));
            PrintMap(out_, width);
        } else {
            return bad("usage: show | show map [METRES]");
        }
    } else if (cmd == "expect") {
        if (w.size() < 3) return bad("usage: expect PATH TEXT");
        const std::string want = WordsFrom(w, 2);
        GameObject* go = GameObject::Find(w[1]);
        if (!go) return bad("no active object at " + Quote(w[1]));
        const std::optional<std::string> got = TextOf(go);
        if (!got) return bad(Quote(w[1]) + " has no text");
        if (*got != want) {
            out_ << where << ": expect " << w[1] << ": wanted " << Quote(want) << ", got " << Quote(*got) << "\n";
            return kFailed;
        }
        out_ << "> expect " << w[1] << " " << Quote(want) << " ok\n";
    } else if (cmd == "until") {
        float limit = 30.f;
        if (w.size() < 3 || w.size() > 4) return bad("usage: until PATH TEXT [SECONDS]");
        if (w.size() == 4 && !ParseSeconds(w[3], limit)) return bad("until wants a number of seconds, got " + Quote(w[3]));
        if (limit > kMaxSeconds) return bad("until wants at most " + std::to_string(kMaxSeconds) + " (a day), got " + Quote(w[3]));
        return Until(w[1], w[2], limit, where);
    } else if (cmd == "hidden") {
        if (!need(2, "hidden PATH")) return kBadScript;
        if (GameObject* go = GameObject::Find(w[1]); go && ShowsSomething(go)) {
            out_ << where << ": hidden " << w[1] << ": it is on the screen\n";
            return kFailed;
        }
        out_ << "> hidden " << w[1] << " ok\n";
    } else if (cmd == "type") {
        if (w.size() < 3) return bad("usage: type PATH TEXT");
        const std::string text = WordsFrom(w, 2);
        GameObject* go = GameObject::Find(w[1]);
        if (!go) return bad("no active object at " + Quote(w[1]));
        auto* field = go->GetComponent<InputField>();
        if (!field) return bad(Quote(w[1]) + " is not an input field");
        if (!field->interactable || !IsReachable(field)) {
            out_ << where << ": " << Quote(w[1]) << " does not take typing\n";
            return kFailed;
        }
        field->Type(text);
        out_ << "> type " << w[1] << " " << Quote(field->text()) << "\n";
    } else if (cmd == "choose") {
        if (w.size() < 3) return bad("usage: choose PATH OPTION");
        const std::string option = WordsFrom(w, 2);
        GameObject* go = GameObject::Find(w[1]);
        if (!go) return bad("no active object at " + Quote(w[1]));
        auto* list = go->GetComponent<Dropdown>();
        if (!list) return bad(Quote(w[1]) + " is not a dropdown");
        auto at = std::find_if(list->options.begin(), list->options.end(), [&](const Dropdown::OptionData& o) { return o.text == option; });
        if (at == list->options.end() || !IsReachable(list)) {
            out_ << where << ": " << Quote(w[1]) << " offers no option " << Quote(option) << "\n";
            return kFailed;
        }
        list->SetValue(static_cast<int>(at - list->options.begin()));
        out_ << "> choose " << w[1] << " " << Quote(option) << "\n";
    } else if (cmd == "pick") {
        if (w.size() != 5 && w.size() != 6) return bad("usage: pick PATH R G B [A]");
        float ch[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 2; i < w.size(); ++i)
            if (!ParseChannel(w[i], ch[i - 2])) return bad("pick wants colour channels from 0 to 1, got " + Quote(w[i]));
        GameObject* go = GameObject::Find(w[1]);
        if (!go) return bad("no active object at " + Quote(w[1]));
        auto* picker = go->GetComponent<ColorPickerBase>();
        if (!picker) return bad(Quote(w[1]) + " is not a colour picker");
        if (!picker->Pick({ch[0], ch[1], ch[2], ch[3]})) {
            out_ << where << ": " << Quote(w[1]) << " does not take a pick\n";
            return kFailed;
        }
        out_ << "> pick " << w[1] << " " << Hex(picker->result()) << "\n";
    } else {
        return bad("unknown command " + Quote(cmd));
    }
    return kOk;
}

int ScriptRunner::Touch(const std::vector<std::string>& w, const std::string& where) {
    const bool down = w.size() >= 2 && w[1] == "down";
    auto bad = [&](const std::string& why) {
        out_ << where << ": " << why << "\n";
        return kBadScript;
    };
    if (w.size() < 2 || w.size() > 3 || (!down && w.size() == 3)) return bad("usage: touch down [PATH] | touch up");
    if (!down && w[1] != "up") return bad("touch wants down or up, got " + Quote(w[1]));
    if (down && w.size() == 3) {
        GameObject* go = GameObject::Find(w[2]);
        if (!go) return bad("no active object at " + Quote(w[2]));
        // A button is held; any other area takes the press through its pointer handlers.
        if (auto* b = go->GetComponent<Button>()) {
            if (!b->PointerDown()) {
                out_ << where << ": " << Quote(w[2]) << " does not respond to a touch\n";
                return kFailed;
            }
            held_ = b;
        } else if (!EventSystem::PressTarget(go)) {
            return bad(Quote(w[2]) + " is not a button or an area that takes a touch");
        } else {
            EventSystem::PointerDown(go, finger_);
        }
    } else if (!down) {
        if (held_) held_->PointerUp();
        held_ = nullptr;
        EventSystem::PointerUp();
    }
    fingerDown_ = down;
    if (input_.touch) input_.touch(down, finger_);
    return kOk;
}

int ScriptRunner::Drag(const std::vector<std::string>& w, const std::string& where) {
    float x;
    if (w.size() != 2) {
        out_ << where << ": usage: drag X\n";
        return kBadScript;
    }
    if (!ParseSeconds(w[1], x) || x > 1.f) {
        out_ << where << ": drag wants a fraction of the screen's width from 0 to 1, got " << Quote(w[1]) << "\n";
        return kBadScript;
    }
    if (!fingerDown_) {
        out_ << where << ": drag needs a finger down (touch down first)\n";
        return kBadScript;
    }
    finger_.x = x * static_cast<float>(Screen::width);
    EventSystem::PointerMove(finger_);
    if (input_.move) input_.move(finger_);
    return kOk;
}

int ScriptRunner::Slide(const std::vector<std::string>& w, const std::string& where) {
    float v;
    if (w.size() != 3) {
        out_ << where << ": usage: slide PATH V\n";
        return kBadScript;
    }
    GameObject* go = GameObject::Find(w[1]);
    if (!go) {
        out_ << where << ": no active object at " << Quote(w[1]) << "\n";
        return kBadScript;
    }
    auto* slider = go->GetComponent<Slider>();
    auto* bar = go->GetComponent<Scrollbar>();
    if (!slider && !bar) {
        out_ << where << ": " << Quote(w[1]) << " is not a slider or a scrollbar\n";
        return kBadScript;
    }
    try {
        size_t used = 0;
        v = std::stof(w[2], &used);
        if (used != w[2].size() || !std::isfinite(v)) throw std::invalid_argument("");
    } catch (...) {
        out_ << where << ": slide wants a number, got " << Quote(w[2]) << "\n";
        return kBadScript;
    }
    const bool reachable = slider ? slider->interactable && IsReachable(slider) : IsReachable(bar);
    if (!reachable) {
        out_ << where << ": " << Quote(w[1]) << " does not respond to a slide\n";
        return kFailed;
    }
    if (slider) slider->SetValue(v);
    else bar->SetValue(v);
    out_ << "> slide " << w[1] << " " << (slider ? slider->value() : bar->value()) << "\n";
    return kOk;
}

int ScriptRunner::Until(const std::string& path, const std::string& want, float limit, const std::string& where) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(limit));
    auto current = [&]() -> std::string {
        GameObject* go = GameObject::Find(path);
        const std::optional<std::string> text = go ? TextOf(go) : std::nullopt;
        return text ? Quote(*text) : std::string("no text");
    };
    while (current() != Quote(want)) {
        if (Clock::now() >= deadline) {
            out_ << where << ": until " << path << ": wanted " << Quote(want) << ", got " << current() << " after "
                 << limit << " s\n";
            return kFailed;
        }
        StepFrames(1);
    }
    out_ << "> until " << path << " " << Quote(want) << " ok\n";
    return kOk;
}

int ScriptRunner::Line(const std::string& line, const std::string& where, bool& quit) {
    std::vector<std::string> words;
    if (!Tokenize(line, words)) {
        out_ << where << ": a quote is not closed\n";
        return kBadScript;
    }
    if (words.empty() || words[0][0] == '#') return kOk;
    if (words[0] == "quit") {
        if (words.size() == 1) {
            quit = true;
            return kOk;
        }
        out_ << where << ": usage: quit\n";
        return kBadScript;
    }
    out_.flush();
    int rc = Execute(words, where);
    out_.flush();
    return rc;
}

int ScriptRunner::Run(std::istream& in, const std::string& file, bool stopOnError) {
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        bool quit = false;
        int rc = Line(line, file + ":" + std::to_string(n), quit);
        if (quit) return kOk;
        // A person at the keyboard just types the line again; a script stops at its first fault.
        if (rc != kOk && stopOnError) return rc;
    }
    return kOk;
}

int ScriptRunner::RunTyped(int fd, const std::string& name) {
    using Clock = std::chrono::steady_clock;
    std::string pending;
    int n = 0;
    auto next = Clock::now();
    bool open = true;
    while (open) {
        const auto now = Clock::now();
        if (now >= next) {
            engine_.Step(kFrame);
            next += std::chrono::microseconds(16667);
            if (next < now) next = now;  // a long command does not make the clock race afterwards
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        const int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
        if (::poll(&p, 1, std::max(wait, 0)) <= 0) continue;
        char buf[4096];
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got <= 0) {
            open = false;
            if (pending.empty()) break;
            pending += '\n';
        } else {
            pending.append(buf, static_cast<size_t>(got));
        }
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            bool quit = false;
            Line(line, name + ":" + std::to_string(++n), quit);
            if (quit) return kOk;
            next = Clock::now();
        }
    }
    return kOk;
}

}  // namespace runner
