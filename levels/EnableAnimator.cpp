/*
 * Enables the animator on its own object; without one, nothing happens.
 */
#include "levels/EnableAnimator.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"

void EnableAnimator::Start() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
}
