/*
 * Keeps injected input in two layers: the setters write pending values, and BeginFrame copies them
 * into the values that the getters read, so a change made in mid-frame waits for the next latch.
 * Both layers live in one static State. Getters and setters first call EnsureHook, which ties
 * BeginFrame to the current engine's input phase and clears the state when that engine has no hook
 * yet. Reset clears both layers without waiting for a frame.
 */
#include "engine/input/Input.hpp"

#include <array>
#include <cctype>
#include <cstring>
#include <iterator>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// Indexed by the numeric value of KeyCode, so a key added to the enum needs its name at the same
// position here.
constexpr const char* kNames[] = {
    "None",   "UpArrow",   "DownArrow", "LeftArrow", "RightArrow", "Space",       "Return",
    "Escape", "Backspace", "Tab",       "LeftShift", "RightShift", "LeftControl", "RightControl",
    "A",      "B",         "C",         "D",         "E",          "F",           "G",
    "H",      "I",         "J",         "K",         "L",          "M",           "N",
    "O",      "P",         "Q",         "R",         "S",          "T",           "U",
    "V",      "W",         "X",         "Y",         "Z",          "Alpha0",      "Alpha1",
    "Alpha2", "Alpha3",    "Alpha4",    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",
};
constexpr size_t kKeyCount = sizeof(kNames) / sizeof(kNames[0]);
constexpr int kButtons = 3;

// Injected (pending) state and edges since the last latch, and the latched state of this frame.
struct Channel {
    // `pending` follows the injected state at once, while the two Since flags remember edges until
    // the next Latch.
    bool pending = false, pressedSince = false, releasedSince = false;
    bool held = false, down = false, up = false;
    void Set(bool d) {
        // Only a real change counts as an edge: repeating "down" for a key already down gives no
        // second press.
        if (d && !pending) pressedSince = true;
        if (!d && pending) releasedSince = true;
        pending = d;
    }
    void Latch() {
        // After a press and release between two latches, down and up are both true while held is
        // false.
        down = pressedSince;
        up = releasedSince;
        held = pending;
        pressedSince = releasedSince = false;
    }
};

struct State {
    std::array<Channel, kKeyCount> keys;
    std::array<Channel, kButtons> buttons;
    Vector2 mouse, pendingMouse;
    int touches = 0, pendingTouches = 0;
    Vector2 touchPos, pendingTouchPos, touchPosLastFrame;
    int touchesLastFrame = 0;
};

State& S() {
    static State s;
    return s;
}

// The engine's input phase latches the injected state; a new engine starts with nothing held.
void EnsureHook() {
    // Without an engine the state can still be written, but it is cleared once an engine gets its
    // hook below.
    if (!Engine::Exists()) return;
    Engine& e = Engine::Current();
    // The hook doubles as the mark that this engine is set up, so the state is cleared once per
    // engine and not on each call.
    if (e.HasHook("engine.input")) return;
    S() = State{};
    e.AddHook("engine.input", FramePhase::Input, [] { Input::BeginFrame(); });
}

Channel* Key(KeyCode k) {
    auto i = static_cast<size_t>(k);
    // A negative value turns into a huge size_t, so the one upper bound refuses it as well.
    // Callers take null as "not held" or ignore the change.
    return k == KeyCode::None || i >= kKeyCount ? nullptr : &S().keys[i];
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Relies on A to Z being consecutive in KeyCode: 'c' becomes 'C', offset 2, KeyCode::C.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // Longer names must match exactly, case included.
    for (size_t i = 1; i < kKeyCount; ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyCount ? kNames[i] : "None";
}

// The views point at string literals, so they stay valid for the whole run.
std::vector<std::string_view> KeyNames() { return {std::begin(kNames) + 1, std::end(kNames)}; }

bool Input::GetKey(KeyCode key) {
    EnsureHook();
    Channel* c = Key(key);
    return c && c->held;
}
bool Input::GetKeyDown(KeyCode key) {
    EnsureHook();
    Channel* c = Key(key);
    return c && c->down;
}
bool Input::GetKeyUp(KeyCode key) {
    EnsureHook();
    Channel* c = Key(key);
    return c && c->up;
}
bool Input::anyKey() {
    EnsureHook();
    // Looks at held only, so a tap that began and ended between two frames does not count.
    for (const Channel& c : S().keys)
        if (c.held) return true;
    return false;
}

bool Input::GetMouseButton(int b) {
    EnsureHook();
    return b >= 0 && b < kButtons && S().buttons[static_cast<size_t>(b)].held;
}
bool Input::GetMouseButtonDown(int b) {
    EnsureHook();
    return b >= 0 && b < kButtons && S().buttons[static_cast<size_t>(b)].down;
}
bool Input::GetMouseButtonUp(int b) {
    EnsureHook();
    return b >= 0 && b < kButtons && S().buttons[static_cast<size_t>(b)].up;
}
Vector2 Input::mousePosition() {
    EnsureHook();
    return S().mouse;
}
int Input::touchCount() {
    EnsureHook();
    return S().touches;
}
Touch Input::GetTouch(int index) {
    EnsureHook();
    Touch t;
    // The default touch has phase Began, so the phase alone does not show that a finger is there;
    // compare the index with touchCount.
    if (index < 0 || index >= S().touches) return t;
    t.fingerId = index;
    t.position = S().touchPos;
    const bool moved = !(S().touchPos == S().touchPosLastFrame);
    // When the count goes from 1 to 2, index 1 is Began, while index 0 is Moved or Stationary. All
    // fingers share one position, so they move together.
    t.phase = S().touchesLastFrame <= index ? TouchPhase::Began : moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::SetKey(std::string_view name, bool down) {
    KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None) return false;
    SetKey(k, down);
    return true;
}
void Input::SetKey(KeyCode key, bool down) {
    EnsureHook();
    if (Channel* c = Key(key)) c->Set(down);
}
void Input::SetMouseButton(int b, bool down) {
    EnsureHook();
    if (b >= 0 && b < kButtons) S().buttons[static_cast<size_t>(b)].Set(down);
}
void Input::SetMousePosition(Vector2 p) {
    EnsureHook();
    S().pendingMouse = p;
}
void Input::SetTouchCount(int count, Vector2 position) {
    EnsureHook();
    S().pendingTouches = count < 0 ? 0 : count;
    S().pendingTouchPos = position;
}
void Input::SetTouchPosition(Vector2 position) {
    EnsureHook();
    S().pendingTouchPos = position;
}
void Input::Reset() {
    // Drops the recorded edges too, so a key held before the reset gives no GetKeyUp.
    S() = State{};
    EnsureHook();
}

void Input::BeginFrame() {
    State& s = S();
    for (Channel& c : s.keys) c.Latch();
    for (Channel& c : s.buttons) c.Latch();
    s.mouse = s.pendingMouse;
    // The last-frame copies must be taken before the current values are overwritten, or GetTouch
    // would see no new or moved touch.
    s.touchesLastFrame = s.touches;
    s.touchPosLastFrame = s.touchPos;
    s.touches = s.pendingTouches;
    s.touchPos = s.pendingTouchPos;
}

}  // namespace engine
