/*
 * Checks the day and night clock on a small map scene with a pivot and its sun. One game minute
 * lasts five real seconds, and as a minute passes the component moves the clock, works out the sun
 * angle and sets fog, ambient light, sky and sun from the curves. The pivot itself turns smoothly
 * over the frames in between. Tests adjust the component through setup, which has to be assigned
 * before Open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderSettings.hpp"
#include "levels/DayNightCycle.hpp"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A sun pivot with its sun as first child, in a scene opened `late` seconds after the start.
class DayNight : public ::testing::Test {
protected:
    // Time passes in an empty scene first, so the map can open with the program's clock already at
    // `late` seconds. Two steps follow the load request, because the cycle advances its first
    // minute in the map's first frame.
    void Open(float late = 0.f) {
        engine_ =
            std::make_unique<Engine>(std::vector<SceneInfo>{{"Boot", nullptr}, {"Map", [this](Scene&) { Build(); }}});
        engine_->Boot(0);
        if (late > 0.f) engine_->StepSeconds(late, kFrame);
        SceneManager::LoadScene("Map");
        engine_->Step(kFrame);  // the scene opens at the end of this frame
        engine_->Step(kFrame);  // and its first frame runs
    }
    void Build() {
        GameObject* pivot = GameObject::Create("SunPivot");
        cycle = pivot->AddComponent<DayNightCycle>();
        cycle->sunExposure = AnimationCurve::Linear({{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}});
        cycle->shadowsExposure = AnimationCurve::Constant(0.5f);
        cycle->skyExposure = AnimationCurve::Constant(0.8f);
        cycle->dayAmbientLight = {1.f, 1.f, 1.f, 1.f};
        cycle->nightAmbientLight = {0.f, 0.f, 0.2f, 1.f};
        cycle->fogColor = {0.5f, 1.f, 0.25f, 0.3f};
        // The sun has to be the pivot's first child, and it exists before setup runs, so a test
        // can override any value ahead of the first frame.
        sun = GameObject::Create("Sun", pivot->transform())->AddComponent<Light>();
        setup(cycle);
    }
    std::string Clock() const { return cycle->InspectState(); }
    // Five seconds per game minute, which is 300 frames at this frame length.
    void Minutes(int n) { engine_->StepSeconds(5.f * n, kFrame); }

    std::function<void(DayNightCycle*)> setup = [](DayNightCycle*) {};
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    DayNightCycle* cycle = nullptr;
    Light* sun = nullptr;
};

}  // namespace

TEST_F(DayNight, AFreshProgramShowsTheFirstMinuteAtOnceAndTheNextFiveSecondsLater) {
    Open();
    EXPECT_EQ(DayNightCycle::instance(), cycle);
    EXPECT_EQ(Clock(), "clock 16:27");
    // The angle loses 15 degrees an hour and a quarter degree a minute: 180 - 240 - 6.75 = -66.75
    // at 16:27.
    EXPECT_FLOAT_EQ(cycle->timeToRot, 180.f - 15.f * 16 - 0.25f * 27);
    engine_->StepSeconds(4.8f, kFrame);
    EXPECT_EQ(Clock(), "clock 16:27");
    engine_->StepSeconds(0.3f, kFrame);
    EXPECT_EQ(Clock(), "clock 16:28");
    Minutes(2);
    EXPECT_EQ(Clock(), "clock 16:30");
    EXPECT_EQ(DayNightCycle::getHour(), 16);
    EXPECT_EQ(DayNightCycle::getMinute(), 30);
}

TEST_F(DayNight, ASceneEnteredLateCatchesUpAMinuteAFrame) {
    // Sixty seconds are worth twelve minutes. The first frame gives 16:27, eleven more reach
    // 16:38, and one further minute takes the clock past the program's time, where catching up
    // ends.
    Open(60.f);
    EXPECT_EQ(Clock(), "clock 16:27") << "one minute in the first frame";
    engine_->StepFrames(11, kFrame);
    EXPECT_EQ(Clock(), "clock 16:38") << "then one a frame until the clock passes the program's time";
    engine_->StepFrames(2, kFrame);
    EXPECT_EQ(Clock(), "clock 16:39");
    // Only half a second, well short of the next regular minute.
    engine_->StepFrames(30, kFrame);
    EXPECT_EQ(Clock(), "clock 16:39") << "and then one every five seconds";
}

TEST_F(DayNight, TheClockKeepsMinuteSixtyAndWrapsAtMidnight) {
    setup = [](DayNightCycle* c) {
        // The first frame adds a minute, so starting from 58 the first reading is 59.
        c->hour = 16;
        c->minute = 58;
    };
    Open();
    EXPECT_EQ(Clock(), "clock 16:59");
    std::vector<float> angles{cycle->timeToRot};
    Minutes(1);
    EXPECT_EQ(Clock(), "clock 16:60");
    angles.push_back(cycle->timeToRot);
    Minutes(1);
    // Minute 60 stands for the full hour, so the clock goes from 16:60 to 17:01 without showing
    // 17:00. The angles stay even: 16:60 gives 180 - 240 - 15 = -75 and 17:01 gives -75.25.
    EXPECT_EQ(Clock(), "clock 17:01");
    angles.push_back(cycle->timeToRot);
    EXPECT_FLOAT_EQ(angles[0] - angles[1], 0.25f);
    EXPECT_FLOAT_EQ(angles[1] - angles[2], 0.25f) << "16:60 is the full hour: no jump to 17:01";

    DayNightCycle::setTime(23, 60);
    Minutes(1);
    EXPECT_EQ(Clock(), "clock 0:01");
}

TEST_F(DayNight, AddingAndSettingTimeFollowTheClockRuleAndRefuseBadInput) {
    Open();
    struct Case {
        int hours, minutes;
        const char* after;
    };
    DayNightCycle::setTime(10, 50);
    // Two hours and five minutes, so the carry goes through the hour: 10:50 becomes 12:55.
    DayNightCycle::addTime(125);
    EXPECT_EQ(Clock(), "clock 12:55");
    DayNightCycle::addTime(-1);
    EXPECT_EQ(Clock(), "clock 12:55");
    EXPECT_TRUE(log_.Contains(
        LogType::Warning, "Cannot add a negative amout of minutes. If you want to set an earlier time use setTime()"));
    // Hour 24 is accepted and stored as 0, and minute 60 is kept as it is. The four refused inputs
    // leave the previous time standing, which is why the expected text repeats, and each logs one
    // warning.
    const Case cases[] = {{24, 0, "clock 0:00"}, {12, 61, "clock 0:00"}, {-1, 10, "clock 0:00"},
                          {5, 60, "clock 5:60"}, {7, -1, "clock 5:60"},  {25, 0, "clock 5:60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes));
        DayNightCycle::setTime(c.hours, c.minutes);
        EXPECT_EQ(Clock(), c.after);
    }
    EXPECT_EQ(log_.Count("Wrong time input. hours must be between 0 and 24, minutes must be be between 0 and 60."), 4);
    DayNightCycle::setTime(6, 0);
    EXPECT_FLOAT_EQ(cycle->getTimePercentage(), 0.25f);
}

TEST_F(DayNight, FogAmbientSkyAndSunFollowTheCurvesOnTheMinutesThatPass) {
    setup = [](DayNightCycle* c) {
        // One minute short of noon; the first frame turns it into 11:60, where the angle is 180 -
        // 165 - 15 = 0.
        c->hour = 11;
        c->minute = 59;
    };
    Open();
    // Noon: the sun curve's peak, the fog at its brightest, capped at 48 %.
    EXPECT_EQ(Clock(), "clock 11:60");
    EXPECT_FLOAT_EQ(cycle->timeToRot, 0.f);
    EXPECT_NEAR(RenderSettings::fogColor.r, 0.5f * 0.48f, 1e-5f);
    EXPECT_NEAR(RenderSettings::fogColor.g, 0.48f, 1e-5f);
    EXPECT_NEAR(RenderSettings::fogColor.a, 0.48f, 1e-5f) << "alpha 1 times the level";
    EXPECT_NEAR(RenderSettings::fogDensity, 0.0015f, 1e-6f);
    EXPECT_NEAR(sun->intensity, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 0.5f) << "sky mode: the ambient level follows its curve";
    // Blue is 1 by day and 0.2 by night, so the halfway mix is (1 + 0.2) / 2 = 0.6.
    EXPECT_NEAR(RenderSettings::ambientSkyColor.b, 0.6f, 1e-5f) << "halfway from day to night";

    // Midnight: the fog at its darkest, 9 %, the sun held at 0.01.
    DayNightCycle::setTime(23, 59);
    // The mode decides which setting is driven: in sky mode the shadow curve's 0.5 goes to the
    // ambient intensity, otherwise the sky curve's 0.8 goes to the sky material.
    RenderSettings::ambientMode = AmbientMode::Flat;
    Minutes(1);
    EXPECT_EQ(Clock(), "clock 23:60");
    EXPECT_NEAR(RenderSettings::fogColor.g, 0.09f, 1e-5f);
    EXPECT_NEAR(RenderSettings::fogDensity, 0.015f, 1e-6f);
    // The sun curve is 0 at the end of the day, and the lower limit of 0.01 replaces it.
    EXPECT_FLOAT_EQ(sun->intensity, 0.01f);
    EXPECT_FLOAT_EQ(RenderSettings::skyboxExposure(), 0.8f) << "not sky mode: the sky material's exposure";

    // Between minutes nothing changes.
    RenderSettings::fogDensity = 0.5f;
    // Shorter than the five seconds to the next minute, so the density written by hand must
    // survive.
    engine_->StepSeconds(4.f, kFrame);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.5f);
}

TEST_F(DayNight, ThePivotEasesTowardsTheSunAngleAboutItsOwnZAxis) {
    setup = [](DayNightCycle* c) {
        c->transform()->SetLocalEulerAngles({0.f, -30.f, 0.f});
        // Only z follows the clock. The heading has to be stored here as well as on the pivot, or
        // the pivot would ease away from it.
        c->_sunRot = {0.f, -30.f, 0.f};
    };
    Open();
    const Quaternion target = Quaternion::Euler(cycle->_sunRot);
    EXPECT_NEAR(cycle->_sunRot.z, -66.75f, 1e-4f);
    EXPECT_GT(Quaternion::Angle(cycle->transform()->localRotation, target), 30.f) << "not there at once";
    engine_->StepSeconds(1.f, kFrame);
    EXPECT_LT(Quaternion::Angle(cycle->transform()->localRotation, target), 0.5f);
    const Vector3 e = cycle->transform()->localEulerAngles();
    // Minus 30 degrees reads back as 330, since the angles are returned in the range from 0 to
    // 360.
    EXPECT_NEAR(e.y, 330.f, 0.1f) << "the pivot keeps its heading";
}
