/*
 * Runs a burst as a timer: playing restarts the clock, updates add game time, and reaching the
 * duration ends it and applies the stop action.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.f;
}

// Ending a burst this way skips the stop action, which only Update applies.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime;
    if (time_ < duration) return;
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::Destroy:
            Destroy(gameObject());
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::None:
            break;
    }
}

}  // namespace engine
