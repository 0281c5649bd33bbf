/*
 * Plays the game's music and sound effects from audio sources held by other objects. Effects go
 * through PlayNow or PlaySoon, which check the Sound flag and skip a holder without a source.
 * Music runs as two coroutines that share currentSong and fadeIn_: a fade-in records the track it
 * raises, and a fade-out uses that record to find what to lower and ends the fade-in first.
 */
#include "core/MusicController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PrefKeys.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/Haptics.hpp"

using engine::AudioSource;

namespace {
constexpr float kUiSoundDelay = 0.1f;
constexpr float kFadeInRate = 0.07f;  // volume per second of frame time
constexpr float kFadeOutRate = 0.4f;
constexpr float kFadeOutStep = 0.1f;  // seconds between fade-out steps
}  // namespace

void MusicController::Awake() {
    if (!Instance || Instance == this) {
        Instance = this;
        ApplyStoredVolume();
    } else {
        engine::Destroy(gameObject());
    }
    engine::DontDestroyOnLoad(gameObject());
}

// The volume the player set last is what the settings slider shows; the master volume follows it.
void MusicController::ApplyStoredVolume() {
    if (!PrefKeys::volume.Has()) return;
    const float v = PrefKeys::volume.Get();
    // Clamping turns a stored 1.7 into 1 and -0.2 into 0. It would let NaN through, so a value
    // that isn't finite leaves the master volume as it was.
    if (std::isfinite(v)) engine::AudioListener::volume = std::clamp(v, 0.f, 1.f);
}

AudioSource* MusicController::SourceOf(const SourceObject& holder) {
    return holder ? holder->GetComponent<AudioSource>() : nullptr;
}

// Gives null for an index past the end, an empty slot or an object without a source, so callers
// need only one test.
AudioSource* MusicController::Track(size_t index) const {
    return index < _backGroundMusic.size() ? SourceOf(_backGroundMusic[index]) : nullptr;
}

void MusicController::PlayNow(const SourceObject& holder) {
    if (!Sound) return;
    if (AudioSource* s = SourceOf(holder)) s->Play();
}

void MusicController::PlaySoon(const SourceObject& holder) {
    if (!Sound) return;
    if (AudioSource* s = SourceOf(holder)) s->PlayDelayed(kUiSoundDelay);
}

void MusicController::ClickSound() {
    engine::Haptics::Selection();
    if (!Sound) return;
    AudioSource* s = SourceOf(_Click);
    // Rapid clicks don't restart a click that is still sounding; the haptic pulse above is given
    // each time regardless.
    if (s && !s->isPlaying()) s->Play();
}

void MusicController::ClickButton2() { PlayNow(_Click2); }
void MusicController::WinSound() { PlayNow(_Win); }
void MusicController::ApplauseSound() { PlayNow(_Applause); }
void MusicController::Three() { PlayNow(_three); }
void MusicController::Two() { PlayNow(_two); }
void MusicController::One() { PlayNow(_one); }
void MusicController::Go() { PlayNow(_go); }
void MusicController::PaintCar() { PlayNow(_paint); }
void MusicController::ChangeRims() { PlayNow(_rims); }
void MusicController::TakePhoto() { PlayNow(_photo); }
void MusicController::CameraShoot() { PlayNow(_Camera); }
void MusicController::Final() { PlayNow(_final); }
void MusicController::FinalRace() { PlayNow(_FinalRace); }
void MusicController::TyreSfx() { PlayNow(_tireSfx); }
void MusicController::Buy() { PlayNow(_buy); }
void MusicController::BuyFail() { PlayNow(_buyFail); }
void MusicController::Achievement() { PlayNow(_Achievement); }
void MusicController::RewardCash() { PlayNow(_Reward); }
void MusicController::Repair() { PlayNow(_repair); }
void MusicController::Notification() { PlayNow(_Notification); }

void MusicController::OpenUi() { PlaySoon(_UIOpen); }
void MusicController::CloseUI() { PlaySoon(_UIClose); }
void MusicController::SpawnCar() { PlaySoon(_spawnCar); }
void MusicController::PowerOn() { PlaySoon(_powerOn); }
void MusicController::StartEngine() { PlaySoon(_Engine); }
void MusicController::LightsSwitch() { PlaySoon(_Lights); }
void MusicController::ChatReceived() { PlaySoon(_ChatMSG); }

void MusicController::RewardLoop(bool playNow) {
    AudioSource* s = SourceOf(_RewardLoop);
    if (!s) return;
    // Stopping must not depend on Sound: it may have been switched off while the loop played.
    if (!playNow) {
        s->Stop();
    } else if (Sound) {
        s->Play();
    }
}

void MusicController::FadeInNewMusicPlayer(int index, float volume, float speed) {
    if (!Music) return;
    // The old tracks stop before the index is checked, so an index outside the list leaves silence
    // and a logged error.
    StopMusic();
    AudioSource* track = index >= 0 ? Track(static_cast<size_t>(index)) : nullptr;
    if (!track) {
        engine::Debug::LogError("MusicController: no background track " + std::to_string(index));
        return;
    }
    // Two fade-ins must not run at once: the older one would go on raising its own track's volume
    // and fadeIn_ could no longer reach it.
    StopCoroutine(fadeIn_);
    fadeIn_ = StartCoroutine(FadeInNewMusic(track, volume, speed));
}

engine::Routine MusicController::FadeInNewMusic(engine::Ref<AudioSource> source, float max, float speed) {
    if (!Music || !source) co_return;
    source->SetVolume(0.f);
    source->Play();
    // Lets FadeOutMusic find this track without searching the list.
    currentSong = source;
    // The handle is tested again after each wait, since the source may be destroyed meanwhile.
    // Each step adds one frame's time times the rate: a 0.02 s frame adds 0.0014, however long the
    // wait between steps is.
    while (source && source->volume() < max) {
        source->SetVolume(source->volume() + engine::Time::deltaTime * kFadeInRate);
        co_await engine::WaitForSeconds{speed};
    }
}

engine::Routine MusicController::FadeOutMusic() {
    // Runs on the caller's object, so this controller is reached through a handle.
    engine::Ref<MusicController> self = this;
    if (!Music) co_return;
    // StopMusic leaves currentSong set, so a handle alone doesn't prove that the track still
    // plays. The search below has no early exit: if tracks 0 and 2 are both playing, track 2 is
    // the one faded.
    if (!currentSong || !currentSong->isPlaying()) {
        currentSong = nullptr;
        for (size_t i = 0; i < _backGroundMusic.size(); ++i)
            if (AudioSource* s = Track(i); s && s->isPlaying()) currentSong = s;
        if (!currentSong) co_return;
    }
    // A fade-in still raising the level track would undo every step of this fade.
    StopCoroutine(fadeIn_);
    fadeIn_ = {};
    // A local handle keeps this fade on its own track even if a new fade-in changes currentSong
    // during a wait.
    engine::Ref<AudioSource> song = currentSong;
    while (song && song->volume() > 0.f) {
        // With frames of 0.02 s each step takes off 0.008, so a track at full volume needs about
        // 125 steps, or some 12.5 seconds.
        song->SetVolume(song->volume() - engine::Time::deltaTime * kFadeOutRate);
        co_await engine::WaitForSeconds{kFadeOutStep};
        if (!self) co_return;
    }
    if (song) song->Stop();
}

void MusicController::StopMusic() {
    for (size_t i = 0; i < _backGroundMusic.size(); ++i)
        if (AudioSource* s = Track(i); s && s->isPlaying()) s->Stop();
}

void MusicController::SetVolume(float volume) {
    PrefKeys::volume.Set(volume);
    engine::AudioListener::volume = volume;
}

// Only the flag changes: effects already sounding play to their end, and later calls see the new
// value.
void MusicController::SoundState(bool state) { Sound = state; }
void MusicController::VibrationState(bool state) { Vibration = state; }
