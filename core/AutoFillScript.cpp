/*
 * Tweens the image's fill to 1 in 0.9 seconds; without an image nothing happens.
 */
#include "core/AutoFillScript.hpp"

#include "engine/tween/Tween.hpp"
#include "engine/ui/Widgets.hpp"

void AutoFillScript::Start() {
    if (auto* image = GetComponent<engine::Image>())
        engine::DOFillAmount(image, 1.f, 0.9f)->SetEase(engine::Ease::InOutBack);
}
