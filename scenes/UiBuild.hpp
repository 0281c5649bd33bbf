#pragma once
// Small builders that scene content uses to lay out widgets, as the scene editor would.
#include <functional>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace ui {

/// A root object for a screen's widgets.
engine::GameObject* Canvas(const std::string& name);
/// A text label under `parent`.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text);
/// An image under `parent`; `filled` starts a progress bar empty.
engine::Image* Picture(engine::Transform* parent, const std::string& name, const std::string& sprite,
                       bool filled = false);
/// A button with a child "Text" label; `onClick` is wired as its first listener when given.
engine::Button* PushButton(engine::Transform* parent, const std::string& name, const std::string& label,
                           std::function<void()> onClick = {});
/// An input field under `parent`; `characterLimit` 0 takes any length.
engine::InputField* Field(engine::Transform* parent, const std::string& name, int characterLimit = 0);
/// An empty child under `parent`, shown or hidden.
engine::GameObject* Group(engine::Transform* parent, const std::string& name, bool shown = true);

/// A click handler that calls `method` of `target` while the target exists.
template <class T>
std::function<void()> Calls(T& target, void (T::*method)()) {
    engine::Ref<T> held(&target);
    return [held, method] {
        if (T* t = held.get()) (t->*method)();
    };
}

}  // namespace ui
