/*
 * Passes presses and new values to the widgets' listeners once they have been checked. A press
 * first asks IsReachable, which walks from the widget up through its parents looking for
 * transparent or locked groups. The value setters bring the value within its limits where it has
 * any, return if nothing changed, and store it before firing, so a listener reads the new value
 * and can set that same value again without starting a loop.
 */
#include "engine/ui/Widgets.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/TextCase.hpp"

namespace engine {

bool IsVisible(const Behaviour* w) {
    if (!w || !w->isActiveAndEnabled()) return false;
    for (Transform* t = w->transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && g->alpha <= 0.f) return false;
    return true;
}

bool IsReachable(const Behaviour* w) {
    if (!IsVisible(w)) return false;
    for (Transform* t = w->transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
            return false;
    return true;
}

bool Button::Press() {
    if (!interactable || !IsReachable(this)) return false;
    onClick.Invoke();
    return true;
}

bool Button::PointerDown() {
    if (!interactable || !IsReachable(this)) return false;
    held_ = true;
    return true;
}

void Button::PointerUp() {
    if (!held_) return;
    // Cleared before the click, so a listener that asks held() already reads false. Press checks
    // again, so a button locked while held is released without a click.
    held_ = false;
    Press();
}

void Toggle::SetIsOn(bool v) {
    if (isOn_ == v) return;
    isOn_ = v;
    onValueChanged.Invoke(v);
}

bool Toggle::Press() {
    if (!interactable || !IsReachable(this)) return false;
    SetIsOn(!isOn_);
    return true;
}

float Slider::Clamp(float v) const {
    v = Mathf::Clamp(v, minValue, maxValue);
    return wholeNumbers ? static_cast<float>(Mathf::RoundToInt(v)) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) {
    v = Mathf::Clamp01(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

void InputField::SetText(const std::string& t) {
    // The limit counts characters, so that a cut never splits one.
    std::string cut = characterLimit > 0 ? Utf8Prefix(t, static_cast<size_t>(characterLimit)) : t;
    if (cut == text_) return;
    text_ = cut;
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& t) {
    SetText(t);
    onEndEdit.Invoke(text_);
}

void Dropdown::SetValue(int v) {
    // With no options the range is 0 to 0, so the value falls to 0 and selected() gives null.
    int maxIndex = options.empty() ? 0 : static_cast<int>(options.size()) - 1;
    v = Mathf::Clamp(v, 0, maxIndex);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

}  // namespace engine
