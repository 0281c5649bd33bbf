#pragma once
// A particle burst: it emits its particles when it plays and stops after `duration` seconds of game
// time. Nothing is drawn; what would be drawn is counted. With stopAction Destroy the burst removes
// its object once it has played, so bursts spawned at each impact do not pile up.
#include "engine/core/Component.hpp"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem final : public Behaviour {
public:
    ENGINE_COMPONENT(ParticleSystem)

    float duration = 1.f;  ///< seconds
    int burstCount = 30;   ///< particles emitted at the start
    bool playOnAwake = true;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Particles alive now: the burst while it plays, none after.
    int particleCount() const { return playing_ ? burstCount : 0; }
    /// Seconds since it started playing.
    float time() const { return time_; }

    void OnEnable() override;
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0.f;
};

}  // namespace engine
