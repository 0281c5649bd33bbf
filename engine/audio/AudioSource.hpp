#pragma once
// Audio sources and the listener. Nothing is heard: a source knows when its clip started and
// whether it is still playing, and every start is written to AudioLog so that tests and the
// runner's `show` can see what played.
//
// Audio runs on the engine's unscaled clock, as sound does while a game is paused: delays and
// clip lengths count real frame time, whatever Time::timeScale says.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

/// A source plays only while it is enabled and its object is active: disabling it stops the clip,
/// and with playOnAwake enabling it (or its object) starts the clip, as a siren switched on does.
class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    /// A copy takes the settings, not the playback.
    AudioSource(const AudioSource& o)
        : Behaviour(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume_(o.volume_) {}
    ENGINE_COMPONENT(AudioSource)

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    /// Play the clip each time the source is enabled.
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// Sets the volume, clamped to 0..1.
    void SetVolume(float v);

    /// Starts the clip from its beginning now (restarting it when it plays). Needs a clip, an
    /// enabled source and an active object, else nothing happens (a warning for a disabled one).
    void Play();
    /// As Play, `seconds` of unscaled time from now; isPlaying is true while it waits.
    void PlayDelayed(float seconds);
    /// Stops playing, or cancels a delayed start.
    void Stop();
    /// True from Play until Stop, or until a clip that does not loop has played out.
    bool isPlaying() const;
    /// Seconds since the clip started, 0 while a delayed start waits or when stopped.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AudioMixer;
    void Start(double at);
    float volume_ = 1.f;
    bool active_ = false;
    bool started_ = false;  // false while a delayed start waits
    double startAt_ = 0;
};

/// The master volume of everything heard.
struct AudioListener {
    static inline float volume = 1.f;
};

/// One clip start, as AudioLog keeps it.
struct AudioPlay {
    std::string source;  ///< path of the source's object
    std::string clip;
    float at = 0.f;  ///< Time::realtimeSinceStartup when it started
    float volume = 1.f;
    bool loop = false;
};

/// The most recent clip starts (at most 256), oldest first.
class AudioLog {
public:
    static const std::deque<AudioPlay>& Recent();
    /// Starts of the clip of that name still in the log.
    static int Count(std::string_view clip);
    static void Clear();
};

}  // namespace engine
