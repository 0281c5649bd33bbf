/*
 * A pick is first tested for being allowed, then clamped and stored, and only then announced, so a
 * listener that reads result() already gets the new colour.
 */
#include "engine/ui/ColorPicker.hpp"

#include "engine/ui/Widgets.hpp"

namespace engine {

namespace {

Color Clamped(Color c) { return {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)}; }

}  // namespace

bool ColorPickerBase::Pick(Color color) {
    if (!interactable || !IsReachable(this)) return false;
    result_ = Clamped(color);
    onValueChanged.Invoke(result_);
    return true;
}

void ColorPickerBase::SetResultWithoutNotify(Color color) { result_ = Clamped(color); }

}  // namespace engine
