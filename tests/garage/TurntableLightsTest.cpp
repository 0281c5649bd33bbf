// What sits around the garage's car, in the real garage: the turntable under a finger, the day
// and night lights, the finish sliders and the upgrade strip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "garage/CarTextureSliders.hpp"
#include "garage/GarageNightDay.hpp"
#include "garage/GarageScript.hpp"
#include "garage/UpgradingManager.hpp"
#include "tests/garage/GarageFixture.hpp"

using namespace engine;

namespace {

class AroundTheCarTest : public GarageFixture {
protected:
    GarageScript& Turntable() { return *GameObject::Find("CameraPivot")->GetComponent<GarageScript>(); }
    float View() { return Turntable().cameraPivot->localEulerAngles().y; }
    /// The finger at the share `x` of the screen's width, down or up.
    void Finger(float x, bool down) {
        // Sets the touch state and sends the matching pointer event, so both describe the same
        // finger. Whether a press is already held decides between a new press and a move, so a
        // drag is a call with down = true followed by another at a new x.
        const Vector2 at{x * static_cast<float>(Screen::width), 500.f};
        Input::SetTouchCount(down ? 1 : 0, at);
        if (down && !EventSystem::pressed())
            ASSERT_TRUE(EventSystem::PointerDown(GameObject::Find("GarageCanvas/Turntable"), at));
        else if (down) EventSystem::PointerMove(at);
        else EventSystem::PointerUp();
    }
    GarageNightDay& Lights() { return *GameObject::Find("GarageLights")->GetComponent<GarageNightDay>(); }
    float DayIntensity() { return Lights().DayLights[0]->intensity; }
};

// Degrees from a to b the short way round, signed.
float Turned(float a, float b) { return std::remainder(b - a, 360.f); }

}  // namespace

TEST_F(AroundTheCarTest, TheTurntableFollowsTheFingerAndThenSpinsTheWayItWasDragged) {
    Boot();
    float before = View();
    Seconds(1.f);
    EXPECT_NEAR(Turned(before, View()), 10.f, 0.5f) << "before any drag the idle spin turns the positive way";

    Finger(0.5f, true);
    // Gives the press time to take hold, so the angle read next contains nothing of the idle spin.
    Seconds(0.1f);
    before = View();
    Seconds(1.f);
    EXPECT_NEAR(Turned(before, View()), 0.f, 1e-3f) << "a resting finger neither drags nor spins";
    Finger(0.4f, true);  // a tenth of the screen to the left in one frame
    engine_->Step(dt);
    engine_->Step(dt);
    // The expected angle is written with the fixture's dt, so it follows a change of the frame
    // length. Dragging left turns the view the negative way.
    EXPECT_NEAR(Turned(before, View()), -100.f * 10.f * dt, 1e-2f);
    // Lifted at the same x, so the release adds no drag of its own. The idle spin keeps its 10
    // degrees a second but now has the sign of the last drag.
    Finger(0.4f, false);
    Seconds(0.1f);
    before = View();
    Seconds(1.f);
    EXPECT_NEAR(Turned(before, View()), -10.f, 0.5f) << "let go, the view spins on the way it was dragged";
}

TEST_F(AroundTheCarTest, NightDimsTheDayLightSlowlyAndASwitchBackTakesItOverAtOnce) {
    Boot();
    GameObject* model = Garage().ShownModel();
    ASSERT_TRUE(model);
    auto* headlights = model->GetComponent<CarController>();
    EXPECT_TRUE(headlights->lowBeamHeadLightsOn && headlights->highBeamHeadLightsOn) << "on by day";
    EXPECT_FLOAT_EQ(DayIntensity(), 1.f);

    Lights().SetNight();
    EXPECT_FALSE(Lights().CurrentLight->enabled());
    // The dimming goes in steps of 0.01, one at the start and one after each second. By 10.5 s
    // that makes 11 steps, 1 - 0.11 = 0.89, and the odd half second keeps the reading away from a
    // step.
    Seconds(10.5f);
    const float dimmed = DayIntensity();
    EXPECT_NEAR(dimmed, 0.89f, 0.005f) << "0.01 a second";
    // Back to day while the night routine still runs: the light only rises from here.
    Lights().SetDay();
    EXPECT_TRUE(Lights().CurrentLight->enabled());
    float last = DayIntensity();
    // Read once a second, so a night routine still running beside the day routine would show as a
    // drop. Twelve seconds are enough to regain the 0.11 that was lost.
    for (int s = 0; s < 12; ++s) {
        Seconds(1.f);
        EXPECT_GE(DayIntensity(), last) << "second " << s << ": nothing pulls it down";
        last = DayIntensity();
    }
    EXPECT_FLOAT_EQ(DayIntensity(), 1.f) << "back at the start intensity, and no higher";

    Lights().SetNight();
    // Five seconds longer than the 70 steps need. Without a lower limit the light would go on
    // falling below 0.3.
    Seconds(75.f);
    EXPECT_FLOAT_EQ(DayIntensity(), 0.3f) << "70 steps of a second from 1.0";
    EXPECT_TRUE(headlights->lowBeamHeadLightsOn && headlights->highBeamHeadLightsOn) << "on by night too";
}

TEST_F(AroundTheCarTest, FinishSlidersChangeTheShownModelsMaterialsAndSaveNothing) {
    Boot();
    CarCustomize* model = Garage().ShownModel()->GetComponent<CarCustomize>();
    // A body renderer can hold several materials, and BodyOrder is the index of the one that is
    // painted.
    Material* body = model->BodyRenderer->sharedMaterials[static_cast<size_t>(model->BodyOrder)].get();
    Material* glass = model->GlassRenderer->sharedMaterial().get();
    // Set before the panel opens, because the slider takes its starting value from the material
    // when it is shown.
    body->SetFloat("_Metallic", 0.25f);
    const Color tint = model->TintMaterial->color();
    const std::string progress = ReadFile(PlayerProfile::FilePath()).value_or("");

    // The panels are shown as their openers show them.
    Garage().OpenPanelSetCamera(2);
    Seconds(0.1f);
    auto* paint = GameObject::Find("GarageCanvas/PaintPanel/Finish")->GetComponent<CarTextureSliders>();
    EXPECT_FLOAT_EQ(paint->Metallic->value(), 0.25f) << "the slider starts at the material's value";
    paint->Metallic->SetValue(0.8f);
    paint->Smooth->SetValue(0.6f);
    EXPECT_FLOAT_EQ(body->GetFloat("_Metallic"), 0.8f);
    EXPECT_FLOAT_EQ(body->GetFloat("_Smoothness"), 0.6f);
    // Compares addresses, not values: the model and the car on the turntable share one material
    // object, so a slider change on the one shows on the other.
    EXPECT_EQ(Shown().BodyRenderer->sharedMaterials[static_cast<size_t>(model->BodyOrder)].get(), body)
        << "the car on the turntable draws with the same material";

    Garage().OpenPanelSetCamera(5);
    Seconds(0.1f);
    auto* windows = GameObject::Find("GarageCanvas/TintPanel/Finish")->GetComponent<CarTextureSliders>();
    EXPECT_FLOAT_EQ(windows->Transparency->value(), tint.a) << "the slider starts at how see-through the windows are";
    windows->Transparency->SetValue(0.5f);
    EXPECT_EQ(glass->color(), (Color{tint.r, tint.g, tint.b, 0.5f})) << "the tint's colour stays, its alpha moves";
    EXPECT_FLOAT_EQ(model->TintColor.a, 0.5f);
    EXPECT_EQ(ReadFile(PlayerProfile::FilePath()).value_or(""), progress) << "nothing is saved";
}

TEST_F(AroundTheCarTest, AnUpgradeRowOpensAtItsRankAndItsButtonDoesNothing) {
    for (int rank : {1, 2}) {
        SCOPED_TRACE(rank);
        PlayerProfile::Level = rank;
        Boot();
        // Set a second time because Boot loads the profile from the file and replaces the value
        // given before it.
        PlayerProfile::Level = rank;  // the garage has loaded the file
        auto* brake = GameObject::Find("GarageCanvas/CarPanel/Upgrades/Brake")->GetComponent<UpgradingManager>();
        brake->UpdateData();
        // With a minimum of 2, rank 1 is just below and rank 2 just reaches it, so the two passes
        // cover both sides of the limit.
        ASSERT_EQ(brake->MinLevel, 2);
        EXPECT_EQ(brake->CurrentTxtLevel->text, "LVL 0");
        EXPECT_EQ(brake->upButton->interactable, rank >= 2);
        EXPECT_EQ(brake->Locked->activeSelf(), rank < 2);
        const std::string before = ReadFile(PlayerProfile::FilePath()).value_or("");
        const int coins = PlayerProfile::PlayerCoins;
        // Pressed in both passes, so neither the locked nor the open button may spend coins or
        // change the file.
        brake->upButton->Press();
        EXPECT_EQ(ReadFile(PlayerProfile::FilePath()).value_or(""), before);
        EXPECT_EQ(PlayerProfile::PlayerCoins, coins);
        // The level shown is the shown model's own.
        auto& record = *Garage().ShownModel()->GetComponent<CarCustomize>()->SettedData;
        // `record` is a reference to the model's own data, so the next UpdateData reads this 4.
        record.brake = 4;
        brake->UpdateData();
        EXPECT_EQ(brake->CurrentTxtLevel->text, "LVL 4");
        // Put back to 0, since the next pass again expects "LVL 0".
        record.brake = 0;
        engine_.reset();
    }
}
