#pragma once
// Pointer events on UI areas: a finger comes down on an object, drags, and lifts. Components that
// take them implement the handler interfaces below. As on a device, what the finger did is handed
// to the handlers in the next frame, right after that frame's input is read, so that a handler
// finds the same finger in Input::GetTouch(0).
#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position;       ///< pixels from the bottom left of the screen
    Vector2 pressPosition;  ///< where the finger came down
    Vector2 delta;          ///< movement since the last event
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class EventSystem {
public:
    /// The object a press on `go` reaches: the nearest of it and its parents with a reachable
    /// pointer handler (null when none).
    static GameObject* PressTarget(GameObject* go);
    /// A finger comes down on `go` at `position`; false when nothing there takes a press.
    static bool PointerDown(GameObject* go, Vector2 position);
    /// The finger moves; the pressed object hears a drag.
    static void PointerMove(Vector2 position);
    /// The finger lifts; the pressed object hears it.
    static void PointerUp();
    /// The object under the finger now (null when no finger is down on a handler).
    static GameObject* pressed();
};

}  // namespace engine
