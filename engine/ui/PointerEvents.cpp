/*
 * Presses, moves and lifts are only queued in one shared state; Dispatch, hooked into the Input
 * phase, later hands them to the handlers of the object that was pressed. That object is chosen
 * once, at the press, and hears the drags and the lift wherever the finger goes. Every entry point
 * calls EnsureHook first, so that a new engine gets its hook and an empty state.
 */
#include "engine/ui/PointerEvents.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Widgets.hpp"

namespace engine {

namespace {

enum class Kind { Down, Drag, Up };

// Carries its own target, because PointerUp clears the state's target before the lift is
// dispatched.
struct Pending {
    Kind kind;
    Vector2 position;
    Ref<GameObject> target;
};

struct State {
    Ref<GameObject> target;  ///< under the finger now
    bool fingerDown = false;
    // `last` follows the dispatched events and gives each delta: a press at x = 100, then drags to
    // 130 and 125 in separate frames, report 30 and -5.
    Vector2 press, last;
    std::vector<Pending> queue;
};

State& S() {
    static State s;
    return s;
}

// Asks whether a press may land here. Tell does not repeat the reachability test, so later events
// need only an active object.
template <class Handler>
bool TakesPointer(const GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get()) && IsReachable(dynamic_cast<const Behaviour*>(c.get()))) return true;
    return false;
}

template <class Handler, class F>
void Tell(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return;
    // Ids are collected first, since a handler that adds or removes components would upset a loop
    // over them.
    std::vector<ObjectId> ids;
    for (const auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) ids.push_back(c->id());
    // A handler may change the object; each one is looked up again before it is told.
    for (ObjectId id : ids)
        if (auto* h = dynamic_cast<Handler*>(Object::Resolve(id))) f(*h);
}

void Dispatch() {
    State& s = S();
    std::vector<Pending> queue;
    // Emptied before any handler runs, so events that handlers raise wait for the next dispatch.
    queue.swap(s.queue);
    for (const Pending& p : queue) {
        PointerEventData e{p.position, s.press, p.position - s.last};
        s.last = p.position;
        GameObject* go = p.target.get();
        switch (p.kind) {
            case Kind::Down:
                Tell<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
                break;
            case Kind::Drag:
                Tell<IDragHandler>(go, [&](IDragHandler& h) { h.OnDrag(e); });
                break;
            case Kind::Up:
                Tell<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                break;
        }
    }
}

// After the input hook, so that handlers see this frame's touches; a new engine starts clean.
void EnsureHook() {
    if (!Engine::Exists()) return;
    Engine& e = Engine::Current();
    if (e.HasHook("engine.pointer")) return;
    // The returned count is not needed; the call stands before AddHook for the sake of the hook
    // order described above.
    Input::touchCount();
    S() = State{};
    e.AddHook("engine.pointer", FramePhase::Input, Dispatch);
}

}  // namespace

GameObject* EventSystem::PressTarget(GameObject* go) {
    // An inactive object or one without handlers is passed over and the climb goes on. An up
    // handler alone does not attract a press.
    for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (g->activeInHierarchy() && (TakesPointer<IPointerDownHandler>(g) || TakesPointer<IDragHandler>(g))) return g;
    return nullptr;
}

bool EventSystem::PointerDown(GameObject* go, Vector2 position) {
    EnsureHook();
    GameObject* target = PressTarget(go);
    if (!target) return false;
    State& s = S();
    // Ends the earlier press first, while the state still names its target, so that object hears
    // its lift.
    if (s.fingerDown) PointerUp();
    s.fingerDown = true;
    s.target = target;
    s.press = s.last = position;
    s.queue.push_back({Kind::Down, position, target});
    return true;
}

void EventSystem::PointerMove(Vector2 position) {
    EnsureHook();
    State& s = S();
    if (!s.fingerDown) return;
    // Several moves between two frames are one drag, as a device reports them.
    if (!s.queue.empty() && s.queue.back().kind == Kind::Drag) s.queue.back().position = position;
    else s.queue.push_back({Kind::Drag, position, s.target});
}

void EventSystem::PointerUp() {
    EnsureHook();
    State& s = S();
    if (!s.fingerDown) return;
    s.fingerDown = false;
    // A lift brings no position of its own, so it takes the newest queued one, or the last
    // dispatched one if the queue is empty.
    s.queue.push_back({Kind::Up, s.queue.empty() ? s.last : s.queue.back().position, s.target});
    s.target = nullptr;
}

GameObject* EventSystem::pressed() { return S().fingerDown ? S().target.get() : nullptr; }

}  // namespace engine
