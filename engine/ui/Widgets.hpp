#pragma once
// UI widgets as components: data the game reads and writes, and the events that controls fire.
// Nothing is drawn; the script runner reads texts and presses buttons.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Event.hpp"

namespace engine {

bool IsReachable(const Behaviour* widget);

/// A text label.
class Text : public Behaviour {
public:
    ENGINE_COMPONENT(Text)
    std::string text;
    Color color = Color::white();
    int fontSize = 14;
};

/// A picture by sprite name, optionally filled (progress bars, gauges).
class Image : public Behaviour {
public:
    ENGINE_COMPONENT(Image)
    std::string sprite;
    Color color = Color::white();
    bool raycastTarget = true;
    float fillAmount() const { return fillAmount_; }
    /// Sets the fill, clamped to 0..1.
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

private:
    float fillAmount_ = 1.f;
};

/// A button: clicks call its listeners while it is interactable, active and enabled.
class Button : public Behaviour {
public:
    ENGINE_COMPONENT(Button)
    bool interactable = true;
    Event<> onClick;
    /// A click as a finger or the script runner gives it; false when the button refuses it.
    bool Press();
    /// A finger comes down on the button and stays (pedals, arrows); false when it refuses it.
    bool PointerDown();
    /// The finger lifts: a button that was held is released and clicked, as a tap would.
    void PointerUp();
    /// True while a finger holds the button (and it still takes clicks).
    bool held() const { return held_ && interactable && IsReachable(this); }

private:
    bool held_ = false;
};

class Toggle : public Behaviour {
public:
    ENGINE_COMPONENT(Toggle)
    bool interactable = true;
    Event<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    /// Sets the state and fires onValueChanged when it changes.
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v) { isOn_ = v; }
    bool Press();

private:
    bool isOn_ = false;
};

class Slider : public Behaviour {
public:
    ENGINE_COMPONENT(Slider)
    float minValue = 0.f, maxValue = 1.f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event<float> onValueChanged;
    float value() const { return value_; }
    /// Sets the value clamped to min..max and fires onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamp(v); }

private:
    float Clamp(float v) const;
    float value_ = 0.f;
};

class Scrollbar : public Behaviour {
public:
    ENGINE_COMPONENT(Scrollbar)
    float size = 0.2f;
    Event<float> onValueChanged;
    float value() const { return value_; }
    void SetValue(float v);

private:
    float value_ = 0.f;
};

class InputField : public Behaviour {
public:
    ENGINE_COMPONENT(InputField)
    int characterLimit = 0;  ///< in characters (UTF-8); 0: no limit
    bool interactable = true;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit) and fires onValueChanged when it changes.
    void SetText(const std::string& t);
    /// Typing as a player does: sets the text, then ends the edit.
    void Type(const std::string& t);

private:
    std::string text_;
};

class Dropdown : public Behaviour {
public:
    ENGINE_COMPONENT(Dropdown)
    /// One choice: its text and, when it has one, its picture's sprite name.
    struct OptionData {
        std::string text;
        std::string image;
    };
    std::vector<OptionData> options;
    void ClearOptions() { options.clear(); }
    void AddOptions(const std::vector<OptionData>& more) { options.insert(options.end(), more.begin(), more.end()); }
    /// The option shown, or null when there is none.
    const OptionData* selected() const {
        return value_ >= 0 && static_cast<size_t>(value_) < options.size() ? &options[static_cast<size_t>(value_)]
                                                                           : nullptr;
    }
    Event<int> onValueChanged;
    int value() const { return value_; }
    /// Selects an option (clamped to the list) and fires onValueChanged when it changes.
    void SetValue(int v);

private:
    int value_ = 0;
};

/// Fades and locks a group of widgets.
class CanvasGroup : public Behaviour {
public:
    ENGINE_COMPONENT(CanvasGroup)
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// True when the widget's object is shown: active, enabled, and no CanvasGroup above it is transparent.
bool IsVisible(const Behaviour* widget);
/// True when a click reaches the widget: visible and no CanvasGroup above it is locked.
bool IsReachable(const Behaviour* widget);

}  // namespace engine
