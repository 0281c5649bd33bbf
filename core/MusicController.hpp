#pragma once
// The game's one audio object: background music with its fades, one source per sound effect,
// the master volume and the click's haptic pulse. The first instance lives for the whole run;
// a later copy removes itself.
// Fields set in scenes/ServicesContent.cpp (BuildMusicController).
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

class MusicController : public engine::Behaviour {
public:
    ENGINE_COMPONENT(MusicController)
    using SourceObject = engine::Ref<engine::GameObject>;  // an object that holds an audio source

    inline static engine::Ref<MusicController> Instance;

    /// 0 the garage track, 1 and 2 the level tracks.
    std::vector<SourceObject> _backGroundMusic;
    SourceObject _Click, _Win, _Lose, _Applause, _three, _two, _one, _go, _paint, _rims, _photo, _final, _tireSfx, _buy,
        _buyFail, _Achievement, _UIOpen, _UIClose, _Reward, _Click2, _repair, _spawnCar, _powerOn, _FinalRace, _Lights,
        _Engine, _Notification, _Camera, _RewardLoop, _ChatMSG;

    bool Sound = true;
    /// Stored by VibrationState; the click pulse does not look at it.
    bool Vibration = true;
    bool Music = true;
    /// The track last started by a fade-in, or found playing by a fade-out.
    engine::Ref<engine::AudioSource> currentSong;

    void Awake() override;

    // Sound effects; each plays only while Sound is on.
    /// Gives the selection pulse on every call; plays the click unless it is still playing.
    void ClickSound();
    void ClickButton2();
    void WinSound();
    void ApplauseSound();
    void Three();
    void Two();
    void One();
    void Go();
    void PaintCar();
    void ChangeRims();
    void TakePhoto();
    void CameraShoot();
    void Final();
    void FinalRace();
    void TyreSfx();
    void Buy();
    void BuyFail();
    void Achievement();
    void RewardCash();
    void Repair();
    void Notification();
    // These start 0.1 s after the call.
    void OpenUi();
    void CloseUI();
    void SpawnCar();
    void PowerOn();
    void StartEngine();
    void LightsSwitch();
    void ChatReceived();
    /// true starts the count-up loop (only while Sound is on); false stops it.
    void RewardLoop(bool playNow);

    // Music.
    /// Stops every playing track and fades track `index` in to `volume`, one step per `speed` seconds.
    void FadeInNewMusicPlayer(int index, float volume, float speed);
    /// Starts `source` from silence and raises it by 0.07 per second of frame time up to `max`.
    engine::Routine FadeInNewMusic(engine::Ref<engine::AudioSource> source, float max, float speed);
    /// Fades the current (or last playing) track out and stops it, ending a fade-in still running;
    /// the caller runs it on its own object.
    engine::Routine FadeOutMusic();
    void StopMusic();

    /// Stores the float preference "volume" and sets the master volume.
    void SetVolume(float volume);
    void SoundState(bool state);
    void VibrationState(bool state);

private:
    static engine::AudioSource* SourceOf(const SourceObject& holder);
    engine::AudioSource* Track(size_t index) const;
    void PlayNow(const SourceObject& holder);
    void PlaySoon(const SourceObject& holder);
    void ApplyStoredVolume();
    engine::Coroutine fadeIn_;  // the running fade-in, which a fade-out ends
};
