/*
 * Tests the controller for sounds, music and vibration through the audio log, the haptic pulses
 * and the state of its audio sources. SetUp boots an engine and steps one frame; tests then call
 * the controller and step more frames to let delays and fades run. Fades change the volume by an
 * amount taken from the frame time, so the expected volumes are worked out from dt. A fade-in is
 * started through the controller, while a fade-out is a coroutine that belongs to the object
 * running it.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.hpp"
#include "core/PrefKeys.hpp"

using namespace engine;

namespace {

class MusicControllerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Boot();
        E().Step(dt);
    }
    // Takes the same index as FadeInNewMusicPlayer.
    AudioSource* Track(int i) { return SourceOf(Music()._backGroundMusic[static_cast<size_t>(i)]); }
};

/// Something other than the controller to run a fade-out on, as the result screen does.
struct Host : Behaviour {
    ENGINE_COMPONENT(Host)
};

}  // namespace

TEST_F(MusicControllerTest, ClickGivesThePulseEveryTimeAndDoesNotRestartWhilePlaying) {
    Music().ClickSound();
    Music().ClickSound();
    EXPECT_EQ(AudioLog::Count("Click"), 1) << "the second click comes while the first still plays";
    EXPECT_EQ(Haptics::Pulses().size(), 2u);
    E().StepSeconds(0.3f, dt);
    Music().ClickSound();
    EXPECT_EQ(AudioLog::Count("Click"), 2) << "played out, so it plays again";

    Music().SoundState(false);
    Music().Vibration = false;
    E().StepSeconds(0.3f, dt);
    Music().ClickSound();
    EXPECT_EQ(AudioLog::Count("Click"), 2);
    // Four clicks give four pulses, though only two of them were heard.
    EXPECT_EQ(Haptics::Pulses().size(), 4u) << "the pulse ignores Sound and Vibration";
    EXPECT_EQ(Haptics::Pulses().back(), HapticPulse::Selection);
}

TEST_F(MusicControllerTest, EffectsPlayOnlyWithSoundOn) {
    Music().Buy();
    Music().SoundState(false);
    Music().WinSound();
    Music().OpenUi();
    // OpenUi starts its sound 0.1 s late, so wait past that before counting.
    E().StepSeconds(0.3f, dt);
    EXPECT_EQ(AudioLog::Count("Buy"), 1);
    EXPECT_EQ(AudioLog::Count("Win"), 0);
    EXPECT_EQ(AudioLog::Count("UIOpen"), 0);
}

TEST_F(MusicControllerTest, DelayedSoundsStartAfterATenthOfASecondEvenWhilePaused) {
    struct Case {
        float timeScale;
    };
    // With a time scale of 0 the game clock stands still, so the delay has to run on unscaled
    // time: nothing after 5 frames, all three sounds after 7 (0.117 s).
    for (Case c : {Case{1.f}, Case{0.f}}) {
        SCOPED_TRACE(c.timeScale);
        AudioLog::Clear();
        Time::timeScale = c.timeScale;
        Music().OpenUi();
        Music().CloseUI();
        Music().LightsSwitch();
        E().StepFrames(5, dt);  // 0.083 s
        EXPECT_EQ(AudioLog::Recent().size(), 0u);
        E().StepFrames(2, dt);
        EXPECT_EQ(AudioLog::Count("UIOpen"), 1);
        EXPECT_EQ(AudioLog::Count("UIClose"), 1);
        EXPECT_EQ(AudioLog::Count("Lights"), 1);
    }
    // The time scale is global, and the 0 of the last case would carry over into what runs next.
    Time::timeScale = 1.f;
}

TEST_F(MusicControllerTest, RewardLoopStopsEvenAfterSoundWasSwitchedOff) {
    AudioSource* loop = SourceOf(Music()._RewardLoop);
    Music().RewardLoop(true);
    ASSERT_TRUE(loop->isPlaying());
    Music().SoundState(false);
    // Stopping must not depend on Sound, or a loop begun before the switch would play on.
    Music().RewardLoop(false);
    EXPECT_FALSE(loop->isPlaying());
    Music().RewardLoop(true);
    EXPECT_FALSE(loop->isPlaying()) << "no new loop with Sound off";
}

TEST_F(MusicControllerTest, FadeInStopsTheGarageTrackAndRaisesTheNewOneFrameByFrame) {
    Music().FadeInNewMusicPlayer(0, 0.4f, 0.005f);
    E().StepSeconds(1.f, dt);
    ASSERT_TRUE(Track(0)->isPlaying());

    Music().FadeInNewMusicPlayer(1, 0.3f, 0.001f);
    EXPECT_FALSE(Track(0)->isPlaying()) << "stopped at once";
    ASSERT_TRUE(Track(1)->isPlaying());
    EXPECT_EQ(Music().currentSong.get(), Track(1));
    const float step = dt * 0.07f;  // one step per frame: the wait is shorter than a frame
    // The first step is taken inside the call, before any frame, so after frame n the volume is n
    // + 1 steps of about 0.00117.
    EXPECT_NEAR(Track(1)->volume(), step, 1e-6f);
    for (int frame = 1; frame <= 3; ++frame) {
        E().Step(dt);
        EXPECT_NEAR(Track(1)->volume(), step * static_cast<float>(frame + 1), 1e-6f) << "frame " << frame;
    }
    E().StepSeconds(5.f, dt);  // 0.07 per second: 0.3 takes about 4.3 s
    const float reached = Track(1)->volume();
    EXPECT_GE(reached, 0.3f);
    // The last step may carry the volume past the target, but by no more than one step.
    EXPECT_LT(reached, 0.3f + step + 1e-6f);
    E().StepSeconds(1.f, dt);
    EXPECT_EQ(Track(1)->volume(), reached) << "the fade ends at its maximum";
}

TEST_F(MusicControllerTest, FadeInWithMusicOffPlaysNothing) {
    Music().Music = false;
    Music().FadeInNewMusicPlayer(0, 0.4f, 0.005f);
    E().Step(dt);
    EXPECT_FALSE(Track(0)->isPlaying());
}

TEST_F(MusicControllerTest, FadeOutTakesThePlayingTrackWhenTheCurrentSongStopped) {
    Music().FadeInNewMusicPlayer(1, 0.3f, 0.001f);
    // The fade-in needs about 4.3 s, so after 6 s it is over and no longer changes a volume.
    E().StepSeconds(6.f, dt);
    Track(1)->Stop();
    Track(2)->SetVolume(0.3f);
    Track(2)->Play();

    auto* host = GameObject::Create("Hud")->AddComponent<Host>();
    // StartCoroutine runs the fade up to its first wait, so the song is picked and one step of
    // about 0.0067 is taken before any frame.
    host->StartCoroutine(Music().FadeOutMusic());
    EXPECT_EQ(Music().currentSong.get(), Track(2));
    EXPECT_NEAR(Track(2)->volume(), 0.3f - dt * 0.4f, 1e-6f);
    E().StepSeconds(0.05f, dt);
    EXPECT_NEAR(Track(2)->volume(), 0.3f - dt * 0.4f, 1e-6f) << "one step per 0.1 s";
    E().StepSeconds(0.1f, dt);
    EXPECT_NEAR(Track(2)->volume(), 0.3f - 2 * dt * 0.4f, 1e-6f);
    // 0.3 / 0.0067 makes 45 steps, each 0.1 s or slightly more apart, so about 5 s. At the end the
    // track is stopped and not just silent.
    E().StepSeconds(6.f, dt);
    EXPECT_EQ(Track(2)->volume(), 0.f);
    EXPECT_FALSE(Track(2)->isPlaying());
}

TEST_F(MusicControllerTest, AFadeOutDuringTheFadeInEndsItAndFades) {
    Music().FadeInNewMusicPlayer(1, 0.3f, 0.001f);
    E().StepSeconds(1.f, dt);  // parked within seconds of the start: the level track still rises
    ASSERT_GT(Track(1)->volume(), 0.f);
    ASSERT_LT(Track(1)->volume(), 0.3f);
    auto* host = GameObject::Create("Hud")->AddComponent<Host>();
    // The fade-in adds 0.07 a second and the fade-out takes off at most about 0.067, so if both
    // ran the volume would never reach 0. The fade-out therefore has to end the fade-in.
    host->StartCoroutine(Music().FadeOutMusic());
    E().StepSeconds(3.f, dt);
    EXPECT_EQ(Track(1)->volume(), 0.f);
    EXPECT_FALSE(Track(1)->isPlaying());
    E().StepSeconds(1.f, dt);
    EXPECT_FALSE(Track(1)->isPlaying());
}

TEST_F(MusicControllerTest, FadeOutStopsWithTheObjectThatRunsIt) {
    Music().FadeInNewMusicPlayer(2, 0.3f, 0.001f);
    E().StepSeconds(6.f, dt);
    auto* host = GameObject::Create("Hud")->AddComponent<Host>();
    host->StartCoroutine(Music().FadeOutMusic());
    E().StepSeconds(0.5f, dt);
    const float left = Track(2)->volume();
    // The coroutine goes with its host and nothing else finishes the fade, so the track plays on
    // at the volume it had reached.
    Destroy(host->gameObject());
    E().StepSeconds(1.f, dt);
    EXPECT_EQ(Track(2)->volume(), left);
    EXPECT_TRUE(Track(2)->isPlaying());
}

TEST_F(MusicControllerTest, SetVolumeStoresThePreferenceAndTheMasterVolume) {
    Music().SetVolume(0.7f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.7f);
    PlayerPrefs::Load();  // as the next launch reads it
    EXPECT_FLOAT_EQ(PrefKeys::volume.Get(), 0.7f);
}

TEST_F(MusicControllerTest, TheStoredVolumeIsTheMasterVolumeFromTheStart) {
    struct Case {
        bool stored;
        float value, master;
    };
    // A stored 7 is cut to the upper limit of 1, and with nothing stored the volume is full.
    for (Case c : {Case{true, 0.2f, 0.2f}, Case{true, 7.f, 1.f}, Case{false, 0.f, 1.f}}) {
        SCOPED_TRACE(c.stored ? std::to_string(c.value) : "nothing stored");
        engine_.reset();
        // The master volume is global, so the 0.2 of the first case is wiped before the next boot.
        AudioListener::volume = 1.f;
        PrefKeys::volume.Delete();
        if (c.stored) PrefKeys::volume.Set(c.value);
        Boot();
        EXPECT_FLOAT_EQ(AudioListener::volume, c.master);
    }
}

TEST_F(MusicControllerTest, TheControllerAndItsSourcesOutliveSceneChanges) {
    Music().FadeInNewMusicPlayer(0, 0.4f, 0.005f);
    SceneManager::LoadScene(1);
    E().StepFrames(3, dt);
    ASSERT_TRUE(MusicController::Instance);
    EXPECT_TRUE(Track(0)->isPlaying());
    EXPECT_GT(Track(0)->volume(), 0.f) << "the fade goes on in the next scene";
    Music().ClickSound();
    EXPECT_EQ(AudioLog::Count("Click"), 1);
}
