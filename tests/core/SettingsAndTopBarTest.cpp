/*
 * Runs the settings panel, the top bar and the self-filling image in small scenes built in code,
 * then reads back the preferences, widgets and global settings they changed. The settings tests
 * share a fixture: Boot builds the scene and keeps pointers into it, so a preference that the
 * panel should find at start has to be stored before Boot. The other tests each own a local
 * engine, add their objects once it has booted, and step it before reading any result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/AutoFillScript.hpp"
#include "core/MusicController.hpp"
#include "core/PrefKeys.hpp"
#include "core/SettingsManager.hpp"
#include "core/TopBarManager.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/vehicle/MobileControls.hpp"
#include "engine/vehicle/VehicleSettings.hpp"
#include "scenes/ServicesContent.hpp"
#include "scenes/UiBuild.hpp"
#include "tests/core/ProfileTestSupport.hpp"

using namespace engine;

namespace {

// Pointers into the booted scene, filled in by its builder. They own nothing and are of no use
// once the engine is gone; controls stays null when Boot is asked for none.
struct SettingsScene {
    SettingsManager* settings = nullptr;
    MobileControls* controls = nullptr;
};

class SettingsTest : public ProfileTest {
protected:
    // A scene with the settings panel and, when asked, the kit's on-screen controls.
    void Boot(bool withControls, bool withMusic = false) {
        engine_ = std::make_unique<Engine>(std::vector<SceneInfo>{
            {"Drive", [this, withControls, withMusic](Scene&) {
                 // The services are built ahead of the panel, so they already exist when the
                 // settings manager is added.
                 if (withMusic) scenes::BuildPersistentServices();
                 GameObject* canvas = ui::Canvas("Canvas");
                 auto* s = canvas->AddComponent<SettingsManager>();
                 s->Gradual = ui::PushButton(canvas->transform(), "Gradual", "GRADUAL");
                 s->Normal = ui::PushButton(canvas->transform(), "Normal", "NORMAL");
                 s->Arrows = ui::PushButton(canvas->transform(), "Arrows", "ARROWS");
                 s->Steering = ui::PushButton(canvas->transform(), "Steering", "WHEEL");
                 auto* slider = GameObject::Create("Volume", canvas->transform())->AddComponent<Slider>();
                 // The wiring is done by hand here: a SetValue in a test reaches SetVolume through
                 // this listener. The slider's float is dropped, as SetVolume takes no argument.
                 slider->onValueChanged.AddListener([s](float) { s->SetVolume(); });
                 s->Volume = slider;
                 scene_.settings = s;
                 if (!withControls) return;
                 GameObject* go = GameObject::Create("Controls");
                 auto* c = go->AddComponent<MobileControls>();
                 c->gradualGasButton = GameObject::Create("GradualGas", go->transform());
                 c->gasButton = GameObject::Create("Gas", go->transform());
                 c->steeringArrows = GameObject::Create("Arrows", go->transform());
                 c->steeringWheel = GameObject::Create("Wheel", go->transform());
                 scene_.controls = c;
             }}});
        engine_->Boot(0);
        // Tests look at the scene after its first frame, not straight after the boot.
        engine_->StepFrames(1);
    }
    // The engine goes first, so no scene object is left running when the globals are put back.
    // Vehicle settings and the listener's volume are static and would otherwise carry over into
    // the next test.
    void TearDown() override {
        engine_.reset();
        VehicleSettings::Reset();
        AudioListener::volume = 1.f;
        ProfileTest::TearDown();
    }
    Color TintOf(const Ref<Button>& b) { return b->GetComponent<Image>()->color; }

    std::unique_ptr<Engine> engine_;
    SettingsScene scene_;
};

}  // namespace

TEST_F(SettingsTest, FreshPreferencesPickGradualGasAndArrows) {
    Boot(true);
    SettingsManager* s = scene_.settings;
    EXPECT_EQ(PrefKeys::Gradual.Get(0), 1);
    EXPECT_EQ(PrefKeys::ArrowsButtons.Get(0), 1);
    EXPECT_TRUE(scene_.controls->gradualGasButton->activeSelf());
    EXPECT_FALSE(scene_.controls->gasButton->activeSelf());
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::TouchScreen);
    EXPECT_TRUE(scene_.controls->steeringArrows->activeSelf());
    EXPECT_FALSE(scene_.controls->steeringWheel->activeSelf());
    EXPECT_EQ(TintOf(s->Gradual), s->OnColor);
    EXPECT_EQ(TintOf(s->Normal), s->OffColor);
    EXPECT_EQ(TintOf(s->Arrows), s->OnColor);
}

TEST_F(SettingsTest, StoredChoicesAreReappliedAtStart) {
    // Both values are stored before Boot and are the opposite of what fresh preferences give, so
    // the wheel and the normal gas button can only come from the stored choice.
    PrefKeys::ArrowsButtons.Set(0);
    PrefKeys::Gradual.Set(0);
    Boot(true);
    SettingsManager* s = scene_.settings;
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::SteeringWheel);
    EXPECT_EQ(TintOf(s->Steering), s->OnColor);
    EXPECT_EQ(TintOf(s->Arrows), s->OffColor);
    EXPECT_FALSE(scene_.controls->gradualGasButton->activeSelf());
    EXPECT_TRUE(scene_.controls->gasButton->activeSelf());
    // The gas buttons are right after Boot's own frame, while the steering objects are checked one
    // frame later.
    engine_->StepFrames(1);
    EXPECT_TRUE(scene_.controls->steeringWheel->activeSelf());
    EXPECT_FALSE(scene_.controls->steeringArrows->activeSelf());

    // Switching back while the scene runs has to change the stored values and the visible controls
    // alike.
    s->SetArrowsControls();
    s->SetGradualButton();
    engine_->StepFrames(1);
    EXPECT_EQ(PrefKeys::ArrowsButtons.Get(), 1);
    EXPECT_EQ(PrefKeys::Gradual.Get(), 1);
    EXPECT_TRUE(scene_.controls->steeringArrows->activeSelf());
    EXPECT_TRUE(scene_.controls->gradualGasButton->activeSelf());
}

TEST_F(SettingsTest, WithoutOnScreenControlsTheChoiceIsStillStoredAndTinted) {
    Boot(false);
    SettingsManager* s = scene_.settings;
    // No MobileControls exists in this scene, so the call has nothing to switch on screen and must
    // still store 0 and move the tint.
    s->SetNormalButton();
    EXPECT_EQ(PrefKeys::Gradual.Get(), 0);
    EXPECT_EQ(TintOf(s->Normal), s->OnColor);
    EXPECT_EQ(TintOf(s->Gradual), s->OffColor);
}

TEST_F(SettingsTest, TheVolumeSliderSetsTheMasterVolume) {
    // Stored before Boot, 0.6 shows that the slider reads the preference at start. Moving it to
    // 0.25 then goes the other way, into both the preference and the listener's volume.
    PrefKeys::volume.Set(0.6f);
    Boot(false, /*withMusic=*/true);
    EXPECT_FLOAT_EQ(scene_.settings->Volume->value(), 0.6f) << "the slider starts at the stored volume";
    scene_.settings->Volume->SetValue(0.25f);
    EXPECT_FLOAT_EQ(PrefKeys::volume.Get(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.25f);
}

TEST(TopBar, FillsEveryPresentLabelFromThePackagesRecord) {
    Engine e({{"Garage", nullptr}});
    e.Boot(0);
    GameObject* player = GameObject::Create("Player");
    auto* receiver = player->AddComponent<XpReceiver>();
    // With level 3 running from 200 to 300 XP, as the next test's labels show, 250 gives (250 -
    // 200) / (300 - 200) = 0.5 on the bar.
    receiver->SetXP(250);  // package level 3
    GameObject* bar = GameObject::Create("TopBar");
    auto* top = bar->AddComponent<TopBarManager>();
    top->player = player;
    top->currentXP = ui::Label(bar->transform(), "XP", "");
    top->level = ui::Label(bar->transform(), "Level", "");
    top->currentXPBar = ui::Picture(bar->transform(), "Bar", "Bar", true);
    // The capture has to be in place before the frame that makes the top bar log its line.
    LogCapture log;
    e.StepFrames(1);
    EXPECT_EQ(top->currentXP->text, "250");
    EXPECT_EQ(top->level->text, "LVL 3");
    EXPECT_FLOAT_EQ(top->currentXPBar->fillAmount(), 0.5f);
    EXPECT_TRUE(log.Contains("250 NOT --> 0.5"));
}

TEST(TopBar, EveryLabelAndBarShowsItsOwnValue) {
    Engine e({{"Garage", nullptr}});
    e.Boot(0);
    GameObject* player = GameObject::Create("Player");
    auto* receiver = player->AddComponent<XpReceiver>();
    // The expected values fit level n starting at (n - 1) * 100 XP: level 3 at 200, level 4 at
    // 300, and level 10, the highest here, at 900.
    receiver->maxLevel = 10;
    receiver->SetXP(250);
    GameObject* bar = GameObject::Create("TopBar");
    auto* top = bar->AddComponent<TopBarManager>();
    top->player = player;
    struct LabelCase {
        // A pointer to member lets one table both create the labels and check them. The texts all
        // differ, so two labels swapped by mistake would fail.
        Ref<Text> TopBarManager::*label;
        const char* text;
    };
    const LabelCase labels[] = {
        {&TopBarManager::currentXP, "250"},
        {&TopBarManager::maxXP, "900"},
        {&TopBarManager::acquiredXP, "50"},
        {&TopBarManager::requiredXP, "300"},
        {&TopBarManager::previouslyRequiredXP, "200"},
        {&TopBarManager::level, "LVL 3"},
        {&TopBarManager::maxLevel, "10"},
    };
    int n = 0;
    for (const LabelCase& c : labels) top->*c.label = ui::Label(bar->transform(), "L" + std::to_string(n++), "");
    top->progress = ui::Picture(bar->transform(), "Progress", "Bar", true);
    top->progressOverall = ui::Picture(bar->transform(), "Overall", "Bar", true);
    e.StepFrames(1);
    for (const LabelCase& c : labels) EXPECT_EQ((top->*c.label)->text, c.text);
    // Progress counts within the level, 50 of 100 XP, while the overall bar counts from zero, 250
    // of 900 or about 0.28; different fractions tell the two bars apart.
    EXPECT_FLOAT_EQ(top->progress->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(top->progressOverall->fillAmount(), 250.f / 900.f);
}

TEST(AutoFill, FillsTheImageToFullOnce) {
    Engine e({{"Garage", nullptr}});
    e.Boot(0);
    GameObject* go = GameObject::Create("Gauge");
    auto* image = go->AddComponent<Image>();
    // Starting partly filled, the image must still end at exactly 1 within the two half-second
    // steps.
    image->SetFillAmount(0.2f);
    go->AddComponent<AutoFillScript>();
    e.StepSeconds(0.5f);
    EXPECT_GT(image->fillAmount(), 0.f);
    e.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
}
