#pragma once
// Colour pickers: a widget that holds the colour last picked under the finger as its result (red,
// green, blue and alpha from 0 to 1) and raises onValueChanged on every pick. Two kinds share the
// behaviour: the flat picker of a screen's canvas, and the picker held in a VR headset's hand.
// Nothing samples a texture here: a pick hands the picked colour in.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Event.hpp"

namespace engine {

class ColorPickerBase : public Behaviour {
public:
    bool interactable = true;
    /// Raised with the result on every pick, also when it equals the previous one.
    Event<Color> onValueChanged;

    Color result() const { return result_; }
    /// A pick as a finger gives it: the colour (each channel clamped to 0..1) becomes the result
    /// and onValueChanged fires. False, and nothing changes, when the picker refuses the pick
    /// (not interactable, or not reachable on the screen).
    bool Pick(Color color);
    /// Sets the result without raising the event (a picker that opens on a colour).
    void SetResultWithoutNotify(Color color);

private:
    Color result_ = Color::white();
};

/// The flat picker on a screen's canvas.
class ColorPicker final : public ColorPickerBase {
public:
    ENGINE_COMPONENT(ColorPicker)
};

/// The picker of a VR headset.
class VRColorPicker final : public ColorPickerBase {
public:
    ENGINE_COMPONENT(VRColorPicker)
};

}  // namespace engine
