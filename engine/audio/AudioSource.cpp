/*
 * Models playback with clock arithmetic: active_ says that a source was asked to play, started_
 * that its clip has begun, and startAt_ when it begins. Immediate plays go straight to
 * AudioSource::Start, while delayed ones wait in AudioMixer until its frame hook finds them due
 * and calls the same method, which also writes the log. No flag changes when a clip runs out;
 * isPlaying works that out from the time.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
constexpr size_t kLogSize = 256;

std::deque<AudioPlay>& Log() {
    static std::deque<AudioPlay> log;
    return log;
}

double Now() { return Time::realtimeSinceStartup; }
}  // namespace

/// Starts delayed sources when their time comes (one hook per engine).
struct AudioMixer {
    static std::vector<Ref<AudioSource>>& Waiting() {
        static std::vector<Ref<AudioSource>> waiting;
        return waiting;
    }
    static void Wait(AudioSource* s) {
        auto& w = Waiting();
        Engine& e = Engine::Current();
        if (!e.HasHook("engine.audio")) {
            w.clear();  // left from an earlier engine
            e.AddHook("engine.audio", FramePhase::Input, &AudioMixer::Tick);
        }
        if (std::find(w.begin(), w.end(), Ref<AudioSource>(s)) == w.end()) w.push_back(s);
    }
    static void Tick() {
        auto& w = Waiting();
        std::vector<Ref<AudioSource>> due;
        w.erase(std::remove_if(w.begin(), w.end(),
                               [&](const Ref<AudioSource>& r) {
                                   AudioSource* s = r.get();
                                   // Stop leaves its entry in the list; it is dropped here, as are
                                   // destroyed sources and those meanwhile started by Play.
                                   if (!s || !s->active_ || s->started_) return true;
                                   // The microsecond of slack keeps rounding from putting a due
                                   // start off by a frame.
                                   if (Now() + 1e-6 < s->startAt_) return false;
                                   due.push_back(r);
                                   return true;
                               }),
                w.end());
        // Started from the planned time, not the frame's: a start due at 2.00 and reached at 2.01
        // already reads 0.01 from time().
        for (const auto& r : due)
            if (AudioSource* s = r.get()) s->Start(s->startAt_);
    }
};

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }

void AudioSource::Play() { PlayDelayed(0.f); }

void AudioSource::PlayDelayed(float seconds) {
    if (!clip) return;
    if (!gameObject() || !gameObject()->activeInHierarchy() || !enabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    active_ = true;
    if (seconds <= 0.f) {
        Start(Now());
        return;
    }
    started_ = false;
    // Asking again while a start waits moves its time; the list keeps a single entry for the
    // source.
    startAt_ = Now() + seconds;
    AudioMixer::Wait(this);
}

void AudioSource::Start(double at) {
    started_ = true;
    startAt_ = at;
    auto& log = Log();
    log.push_back({gameObject()->Path(), clip->name, static_cast<float>(Now()), volume_, loop});
    if (log.size() > kLogSize) log.pop_front();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Stop() {
    active_ = false;
    started_ = false;
}

bool AudioSource::isPlaying() const {
    if (!active_ || !clip) return false;
    if (!started_ || loop) return true;
    return Now() + 1e-6 < startAt_ + clip->length;
}

float AudioSource::time() const {
    if (!isPlaying() || !started_) return 0.f;
    float t = static_cast<float>(Now() - startAt_);
    // A loop wraps: 5 s into a 2 s clip reads 1. A length of 0 is kept out of fmod, which would
    // give NaN.
    return loop && clip->length > 0.f ? std::fmod(t, clip->length) : t;
}

const std::deque<AudioPlay>& AudioLog::Recent() { return Log(); }

int AudioLog::Count(std::string_view clip) {
    return static_cast<int>(
        std::count_if(Log().begin(), Log().end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

void AudioLog::Clear() { Log().clear(); }

}  // namespace engine
