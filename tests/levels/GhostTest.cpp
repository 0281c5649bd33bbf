/*
 * Drives a car on a flat plate through GhostMovementRecorder and GhostMovementPlayer and checks
 * what is sampled, saved, previewed and replayed. The fixture boots an engine with one empty scene
 * and points the content root at a temporary folder, so ghost files written by a test are the ones
 * the player reads. Time moves only through engine steps of one physics step each, which lets the
 * tests count samples exactly. Keys go through the global Input state, and recordings can also be
 * built in memory by ThreeSamples and passed through ParseGhost or a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/resources/Resources.hpp"
#include "levels/GhostMovementPlayer.hpp"
#include "levels/GhostMovementRecorder.hpp"
#include "scenes/PlainCar.hpp"
#include "tests/support/TestDataFolder.hpp"

using namespace engine;

namespace {

// A car on a ground plate, in a scene whose content folder is the test's own.
class GhostTest : public ::testing::Test {
protected:
    // Input and the content root outlive a single test, so both are set here and put back in
    // TearDown. The Ghosts folder has to exist before WriteGhost puts a file in it.
    void SetUp() override {
        Input::Reset();
        content_ = data_.path() / "content";
        std::filesystem::create_directories(content_ / "Ghosts");
        Resources::SetContentRoot(content_.string());
        engine_ = std::make_unique<Engine>(std::vector<SceneInfo>{{"Map", nullptr}});
        engine_->Boot(0);
        GameObject* ground = GameObject::Create("Ground");
        // The plate is 1 high and centred at -0.5, so its top face lies at y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
        GameObject* root = GameObject::Create("Car");
        root->transform()->SetPosition({0, 0.4f, 0});
        car = scenes::MakePlainCar(root, {}, MakeMaterial("Paint"), 8);
    }
    void TearDown() override {
        Input::Reset();
        Resources::SetContentRoot(QM_CONTENT_DIR);
    }
    PhysicsWorld& world() { return engine_->activeScene()->Ext<PhysicsWorld>(); }
    /// Exactly n physics steps, one per frame of the step's length.
    void Steps(int n) {
        // Counts the world's own steps instead of frames, so a frame that happens to run no
        // physics step does not shorten the run.
        const int target = world().stepCount() + n;
        while (world().stepCount() < target) engine_->Step(Time::fixedDeltaTime);
    }
    /// A key released in the next frame.
    void Tap(KeyCode key) {
        // The press and the release each take a frame of their own, so one tap also advances the
        // world by about two physics steps. Tests that count samples have to include them.
        Input::SetKey(key, true);
        engine_->Step(Time::fixedDeltaTime);
        Input::SetKey(key, false);
        engine_->Step(Time::fixedDeltaTime);
    }
    void WriteGhost(int level, const std::string& text) {
        // A fatal assertion in a helper leaves only the helper; the calling test goes on after a
        // failed write.
        ASSERT_TRUE(WriteFileAtomically((content_ / "Ghosts" / GhostFileName(level)).string(), text));
    }
    GhostMovementRecorder* AddRecorder() {
        auto* r = car->gameObject()->AddComponent<GhostMovementRecorder>();
        // The fields are filled in before the first frame, so the recorder already has its level,
        // folder and display objects when it first runs.
        r->levelID = 7;
        r->pathToResources = (data_.path() / "saved").string();
        r->timeText = GameObject::Create("Time")->AddComponent<Text>();
        r->recordingObj = GameObject::Create("Rec");
        engine_->Step(Time::fixedDeltaTime);
        return r;
    }

    // Members are destroyed in reverse order: the engine goes first, while the log capture and the
    // folder still exist. The car pointer does not own anything; the car belongs to the scene.
    TestDataFolder data_;
    std::filesystem::path content_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    CarController* car = nullptr;
};

// Three samples with velocities that tell them apart, each held for `step` physics steps.
std::string ThreeSamples(int step, int bodies = 3) {
    GhostRecording g;
    g.recordingStep = step;
    for (int i = 0; i < 3; ++i) {
        GhostInputSample in;
        // Throttle runs 0.25, 0.5, 0.75 and gear 0, 1, 2, so a test can tell from the car which
        // sample was applied last. Steering and lights are equal in all three.
        in.throttleInput = 0.25f * static_cast<float>(i + 1);
        in.steerInput = -0.5f;
        in.currentGear = i;
        in.indicatorsOn = 2;
        in.highBeamHeadLightsOn = true;
        g.inputs.push_back(in);
    }
    // Forward speeds are 2, 3 and 4. With bodies = 2 there are three inputs but two body samples,
    // a mismatch the player has to refuse.
    for (int i = 0; i < bodies; ++i)
        g.rigids.push_back({{0.f, 0.f, 2.f + static_cast<float>(i)}, {0.f, 0.1f * static_cast<float>(i), 0.f}});
    g.time = 0.06;
    return ToJsonText(g);
}

}  // namespace

TEST_F(GhostTest, ARecordingSamplesEveryThirdPhysicsStepAndKeepsItsTimeInStepsPerSample) {
    GhostMovementRecorder* r = AddRecorder();
    Tap(KeyCode::UpArrow);
    ASSERT_TRUE(r->isRecording);
    EXPECT_TRUE(r->recordingObj->activeSelf());
    EXPECT_EQ(r->timeText->text, "0");
    car->externalController = true;  // the inputs stay as set
    car->throttleInput = 0.7f;
    car->rigid()->SetVelocity({0, 0, 3});
    Steps(30);  // with the taps' own steps, 32 steps are recorded
    Tap(KeyCode::UpArrow);
    EXPECT_FALSE(r->isRecording);
    EXPECT_FALSE(r->recordingObj->activeSelf());
    ASSERT_TRUE(r->recorded && r->isCanSave);
    // Samples fall on steps 3, 6, ... 30, and steps 31 and 32 do not complete another group of
    // three. That makes 10 samples and a stored time of 0.02 * 10 = 0.2, although about 0.6 s went
    // by.
    const size_t n = r->recorded->inputs.size();
    EXPECT_EQ(n, 10u) << "a sample on every third step, starting with the third";
    EXPECT_NEAR(r->recorded->inputs[0].throttleInput, 0.7f, 1e-6f);
    EXPECT_EQ(r->recorded->rigids.size(), n);
    EXPECT_DOUBLE_EQ(r->recorded->time, RoundToHundredths(0.02 * static_cast<double>(n)))
        << "one physics step per sample: a third of the real time";
    EXPECT_EQ(r->recorded->recordingStep, 3);
}

TEST_F(GhostTest, ThirtyStepsAtStepThreeGiveTenSamplesAndTwoTenthsOfASecond) {
    GhostMovementRecorder* r = AddRecorder();
    r->isRecording = true;  // as Up starts it, without the key's own frames
    r->timer = 0.f;
    // The step counter starts at 1, which puts the first sample on the third step and the tenth on
    // the thirtieth.
    r->currentStep = 1;
    Steps(30);
    r->isRecording = false;
    EXPECT_EQ(r->Inputs.size(), 10u);
    EXPECT_EQ(r->Rigidbodies.size(), 10u);
    EXPECT_NEAR(r->timer, 0.2f, 1e-6f);
    EXPECT_EQ(r->timeText->text, "0.2");
}

TEST_F(GhostTest, SavingWritesTheGhostFileInItsKeyOrderAndSaysSavedOnlyWhenItWasWritten) {
    GhostMovementRecorder* r = AddRecorder();
    Tap(KeyCode::LeftArrow);
    EXPECT_FALSE(std::filesystem::exists(r->pathToResources)) << "nothing to save yet";
    Tap(KeyCode::UpArrow);
    Steps(7);
    Tap(KeyCode::UpArrow);

    // Makes just the next write fail, so the same recording can be saved by the second tap. This
    // shows that a failed save does not use up the recording.
    FailNextAtomicWriteAfter(5);
    Tap(KeyCode::LeftArrow);
    EXPECT_FALSE(log_.Contains(LogType::Log, "Saved")) << "a failed write is not a save";
    EXPECT_TRUE(log_.Contains(LogType::Error, "Ghost not saved"));

    Tap(KeyCode::LeftArrow);
    EXPECT_TRUE(log_.Contains(LogType::Log, "Saved"));
    const auto text = ReadFile(r->pathToResources + "/Level 7 Ghost.json");
    ASSERT_TRUE(text);
    // The ordered variant keeps the keys as they stand in the file; the plain json type would sort
    // them and hide a wrong order.
    const auto j = nlohmann::ordered_json::parse(*text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"inputs", "rigids", "recordingStep", "time"}));
    ASSERT_FALSE(j["inputs"].empty());
    std::vector<std::string> inputKeys;
    for (const auto& [k, v] : j["inputs"][0].items()) inputKeys.push_back(k);
    EXPECT_EQ(inputKeys, (std::vector<std::string>{"throttleInput", "brakeInput", "steerInput", "handbrakeInput",
                                                   "clutchInput", "boostInput", "fuelInput", "direction",
                                                   "canGoReverse", "currentGear", "changingGear", "indicatorsOn",
                                                   "lowBeamHeadLightsOn", "highBeamHeadLightsOn"}));
    EXPECT_TRUE(j["inputs"][0]["direction"].is_number_integer());
    EXPECT_TRUE(j["inputs"][0]["canGoReverse"].is_boolean());
    EXPECT_TRUE(j["rigids"][0]["angularVelocity"].contains("z"));
    EXPECT_EQ(j["inputs"].size(), j["rigids"].size());
}

TEST_F(GhostTest, ThePreviewPlaysTheLastRecordingWithTheRecordersOwnStepAndDownStopsIt) {
    GhostMovementRecorder* r = AddRecorder();
    Tap(KeyCode::DownArrow);
    EXPECT_FALSE(r->isReplaying) << "no finished recording: the preview plays nothing";
    r->recorded = ParseGhost(ThreeSamples(3));
    r->isCanSave = true;

    Tap(KeyCode::UpArrow);  // recording
    Tap(KeyCode::DownArrow);
    EXPECT_FALSE(r->isReplaying) << "Down while recording does nothing";
    // Ends the recording by hand, because stopping it with Up would put a fresh recording in place
    // of the three known samples.
    r->isRecording = false;
    r->recorded = ParseGhost(ThreeSamples(3));

    // At one step per sample the preview is over after three steps. The tap and the four steps
    // below make about six, fewer than the nine that the file's own step of 3 would need.
    r->recordingStep = 1;
    Tap(KeyCode::DownArrow);
    ASSERT_TRUE(r->isReplaying);
    EXPECT_TRUE(car->externalController);
    Steps(4);
    EXPECT_FALSE(r->isReplaying) << "three samples of one step each: the recorder's step, not the file's";
    EXPECT_TRUE(car->externalController) << "external control stays on after a preview";

    // At 50 steps per sample the second tap comes while the first sample is still held. The 60
    // steps afterwards would reach the second one, with throttle 0.5, if the preview were still
    // running.
    r->recordingStep = 50;
    Tap(KeyCode::DownArrow);
    ASSERT_TRUE(r->isReplaying);
    Tap(KeyCode::DownArrow);
    EXPECT_FALSE(r->isReplaying);
    Steps(60);
    EXPECT_NEAR(car->throttleInput, 0.25f, 1e-6f) << "it stopped after the first sample";
}

TEST_F(GhostTest, TheReplayGivesTheCarEachSamplesVelocitiesForTheFilesStepCountThenKillsTheEngine) {
    WriteGhost(3, ThreeSamples(2));
    auto* player = car->gameObject()->AddComponent<GhostMovementPlayer>();
    player->levelID = 3;
    engine_->StepSeconds(1.f, Time::fixedDeltaTime);
    EXPECT_FALSE(car->externalController) << "nothing before the start flag";
    player->canStart = true;
    // The expected list opens with both steps of the first sample, so the replay must not have
    // taken the car during these 0.2 s. The loop then has 8 steps for 6 values.
    engine_->StepSeconds(0.2f, Time::fixedDeltaTime);
    // After each physics step the replay puts the next sample on the car.
    std::vector<float> seen;
    for (int i = 0; i < 8 && car->engineRunning; ++i) {
        Steps(1);
        // Steps before the replay takes over are left out by the externalController test. The
        // velocity is noted even on the step that switches the engine off, while the inputs are
        // compared only as long as it runs.
        if (car->externalController) seen.push_back(car->rigid()->velocity().z);
        if (car->externalController && car->engineRunning) {
            EXPECT_NEAR(car->steerInput, -0.5f, 1e-6f);
            EXPECT_EQ(car->indicatorsOn, IndicatorsOn::Left);
            EXPECT_TRUE(car->highBeamHeadLightsOn);
        }
    }
    ASSERT_GE(seen.size(), 6u);
    const std::vector<float> want{2, 2, 3, 3, 4, 4};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(seen[i], want[i], 1e-4f) << i;
    EXPECT_FALSE(car->engineRunning) << "the engine goes off after the last sample";
    EXPECT_EQ(car->currentGear, 2);
}

TEST_F(GhostTest, AMissingOrUnreadableGhostLeavesTheCarAsItIs) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
    };
    const Case cases[] = {
        {"no file", ""},
        {"not JSON", "{\"inputs\":["},
        {"fewer body samples than inputs", ThreeSamples(3, 2)},
        {"a step of 0", ThreeSamples(0)},
        {"a negative step", ThreeSamples(-2)},
    };
    int level = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own level number, 11 to 15, so the case without a file cannot pick up
        // a ghost written for another one.
        ++level;
        if (!c.text.empty()) WriteGhost(level, c.text);
        // Both flags are set again per case, since a player that wrongly accepted a file would
        // change them for the cases after it.
        car->externalController = false;
        car->engineRunning = true;
        auto* player = car->gameObject()->AddComponent<GhostMovementPlayer>();
        player->levelID = level;
        engine_->Step(Time::fixedDeltaTime);
        player->canStart = true;
        engine_->StepSeconds(1.f, Time::fixedDeltaTime);
        EXPECT_FALSE(car->externalController);
        EXPECT_TRUE(car->engineRunning);
        EXPECT_LT(car->groundSpeed(), 0.5f);
        EXPECT_FALSE(player->recorded);
        // Destruction takes effect during the following step, so the old player is gone before the
        // next case adds its own.
        Destroy(player);
        engine_->Step(Time::fixedDeltaTime);
    }
}

TEST_F(GhostTest, AGhostWithoutSamplesSwitchesTheEngineOffAtOnce) {
    GhostMovementRecorder* r = AddRecorder();
    r->isRecording = true;
    r->currentStep = 1;
    Steps(2);  // stopped before its third step
    r->isRecording = true;
    Tap(KeyCode::UpArrow);
    ASSERT_TRUE(r->recorded);
    // The frame of the key press can run the third physics step before the recording stops, so one
    // sample is as valid as none.
    EXPECT_TRUE(r->recorded->inputs.empty() || r->recorded->inputs.size() == 1u);
    // Two empty lists have equal length, so this counts as a valid ghost that is over at once. A
    // refused file, by contrast, leaves the engine running.
    GhostRecording empty;
    WriteGhost(2, ToJsonText(empty));
    auto* player = car->gameObject()->AddComponent<GhostMovementPlayer>();
    player->levelID = 2;
    engine_->Step(Time::fixedDeltaTime);
    player->canStart = true;
    engine_->StepSeconds(0.3f, Time::fixedDeltaTime);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_EQ(player->InspectState(), "ghost finished");
}
