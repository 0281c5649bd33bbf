/*
 * A coroutine that steps a group's alpha and rechecks after each wait that the group still exists.
 */
#include "engine/ui/CanvasFade.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"

namespace engine {

Routine FadeCanvasGroup(Ref<CanvasGroup> group, float from, float to, float step) {
    if (!group) co_return;
    group->gameObject()->SetActive(true);
    group->alpha = from;
    while (group && group->alpha != to) {
        // The min and max land exactly on `to`, which the loop's exact comparison relies on: 0.995
        // + 0.01 becomes 1.
        group->alpha = from < to ? std::min(to, group->alpha + step) : std::max(to, group->alpha - step);
        co_await EndOfFrame{};
    }
    co_await EndOfFrame{};
}

}  // namespace engine
