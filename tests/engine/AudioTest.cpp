/*
 * Plays one short clip through an audio source and checks when it starts, how long it counts as
 * playing and what silences it. isPlaying() gives the source's present state, while AudioLog
 * records the starts that took place. Tests look at both, because a delayed start already counts
 * as playing before it is in the log.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Time.hpp"

using namespace engine;

namespace {

class AudioTest : public ServicesTest {
protected:
    // The log is shared by all tests, so it is cleared for the counts to start from 0. The source
    // is new for each test and its clip lasts 0.5 s.
    void SetUp() override {
        ServicesTest::SetUp();
        AudioLog::Clear();
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = std::make_shared<AudioClip>(AudioClip{"Beep", 0.5f});
    }
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioTest, AClipPlaysOutOnTheClockUnlessItLoops) {
    source->Play();
    ASSERT_EQ(AudioLog::Count("Beep"), 1);
    EXPECT_EQ(AudioLog::Recent().back().source, "Speaker");
    E().StepSeconds(0.4f, dt);
    EXPECT_TRUE(source->isPlaying());
    E().StepSeconds(0.2f, dt);
    EXPECT_FALSE(source->isPlaying()) << "a 0.5 s clip has played out after 0.6 s";

    source->loop = true;
    source->Play();
    // Six times the clip's length, so only looping can keep it playing.
    E().StepSeconds(3.f, dt);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndAPlayNeedsAClipAndAnActiveObject) {
    source->SetVolume(1.7f);
    EXPECT_EQ(source->volume(), 1.f);
    source->SetVolume(-0.2f);
    EXPECT_EQ(source->volume(), 0.f);

    source->gameObject()->SetActive(false);
    // The capture is set up before Play, as the warning is logged during that call.
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled audio source"));

    source->gameObject()->SetActive(true);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Neither refused Play, on the inactive object or without a clip, may have left a start in the
    // log.
    EXPECT_EQ(AudioLog::Count("Beep"), 0);
}

TEST_F(AudioTest, DelayedPlayWaitsOnUnscaledTimeAndStopCancelsIt) {
    Time::timeScale = 0.f;  // a paused game still hears its menus
    // With the time scale at 0 a delay counted in scaled time would never run out.
    source->PlayDelayed(0.1f);
    EXPECT_TRUE(source->isPlaying()) << "a delayed start counts as playing";
    E().StepFrames(5, dt);
    EXPECT_EQ(AudioLog::Count("Beep"), 0);
    E().StepFrames(2, dt);
    ASSERT_EQ(AudioLog::Count("Beep"), 1);
    EXPECT_NEAR(AudioLog::Recent().back().at, 0.1f, 1e-4f) << "started 0.1 s after the call, at time 0";

    source->PlayDelayed(0.1f);
    source->Stop();
    E().StepSeconds(0.3f, dt);
    // The one start counted is the earlier one.
    EXPECT_EQ(AudioLog::Count("Beep"), 1) << "a stopped delayed start never plays";
}

TEST_F(AudioTest, ClipsComeFromTheContentSoundList) {
    auto click = LoadAudioClip("Click");
    ASSERT_TRUE(click);
    EXPECT_GT(click->length, 0.f);
    LogCapture log;
    // An unknown name gives an empty pointer and an error that names the clip, so callers have to
    // check the result.
    EXPECT_FALSE(LoadAudioClip("NoSuchClip"));
    EXPECT_TRUE(log.Contains(LogType::Error, "NoSuchClip"));
}

TEST_F(AudioTest, ASourcePlaysOnlyWhileEnabledAndPlayOnAwakeStartsItWhenEnabled) {
    source->loop = true;
    source->playOnAwake = true;
    source->SetEnabled(false);
    E().StepFrames(2, dt);
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source stays quiet";
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled audio source"));

    source->SetEnabled(true);
    // No frame is stepped in between: SetEnabled itself starts the clip.
    EXPECT_TRUE(source->isPlaying()) << "enabling it plays it";
    EXPECT_EQ(AudioLog::Count("Beep"), 1);
    E().StepSeconds(5.f, dt);
    EXPECT_TRUE(source->isPlaying()) << "and it loops";

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(false);
    // Source and object must both be on. Enabling the source under an inactive object starts
    // nothing; activating the object then does.
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying()) << "an inactive object hears nothing";
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "until it is active again";

    // A copy keeps the settings and starts on its own.
    GameObject* copy = Instantiate(source->gameObject());
    EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
    // The three starts are the first enabling, the object's return to active and the copy. The
    // Play refused while disabled is not counted.
    EXPECT_EQ(AudioLog::Count("Beep"), 3);
}
