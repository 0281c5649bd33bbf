#pragma once
// Keyboard, mouse and touch state. Nothing reads a device: tests and the script runner inject key
// and pointer changes, and the engine latches them at the start of each frame, so a press shows in
// GetKeyDown for exactly one frame (a press and release between two frames still shows once).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

/// Keys by their usual names; Input also takes the names as strings ("UpArrow", "W", "Space").
enum class KeyCode {
    None,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
};

/// "UpArrow" -> KeyCode::UpArrow; None for a name it does not know. Single letters and digits may
/// be given in either case ("o", "O", "1").
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);
/// Every key's name, in KeyCode order, None left out.
std::vector<std::string_view> KeyNames();

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view name) { return GetKey(KeyCodeFromName(name)); }
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyCodeFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyCodeFromName(name)); }
    /// Mouse buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    /// Touch i of this frame (a default touch when there is none).
    static Touch GetTouch(int index);
    /// True while a key is held, for the kit's "any key" checks.
    static bool anyKey();

    // ---- injection (tests, the script runner); takes effect at the next frame's start ----
    /// False (and nothing changes) for a key name it does not know.
    static bool SetKey(std::string_view name, bool down);
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 p);
    /// Fingers on the screen now (0 lifts them all), at `position`.
    static void SetTouchCount(int count, Vector2 position = {});
    /// Moves the fingers on the screen to `position` (pixels).
    static void SetTouchPosition(Vector2 position);
    /// Everything released, at once (a new engine starts from here too).
    static void Reset();
    /// Latches the injected state for a new frame (the engine's input phase calls this).
    static void BeginFrame();
};

}  // namespace engine
