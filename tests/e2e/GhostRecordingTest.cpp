/*
 * Runs the real program's record-ghost command as a child process and judges it by exit code,
 * printed output and files left in its data folder. The first test feeds it a key script, then
 * parses the saved JSON; the second passes bad level arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/RunGame.hpp"
#include "tests/support/TestDataFolder.hpp"

// A designer records a short drive of level 0, stops, saves, and previews it, all from the keys.
TEST(GhostRecording, ADriveIsRecordedSavedAndPreviewedAndTheFileHoldsItsTimeInStepsPerSample) {
    TestDataFolder scripts("qm-ghost-script");
    const std::string script = (scripts.path() / "record.qms").string();
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts. `show` runs between the two UpArrow presses, while recording is
    // still on.
    std::ofstream(script) << "seconds 7\n"
                             "key down UpArrow\nframes 1\nkey up UpArrow\nframes 1\n"
                             "show\n"
                             "key down W\nseconds 1.5\nkey up W\n"
                             "key down UpArrow\nframes 1\nkey up UpArrow\nframes 1\n"
                             "key down LeftArrow\nframes 1\nkey up LeftArrow\nframes 1\n"
                             "key down DownArrow\nframes 1\nkey up DownArrow\n"
                             "seconds 0.5\n";
    e2e::Result r = e2e::RunProgram("record-ghost '{data}/ghosts' 0 --script '" + script + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("LevelCanvas/GhostRecording/Recording \"REC\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Saved"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;

    std::ifstream in(r.dataDir + "/ghosts/Level 0 Ghost.json");
    // Stops here if nothing was saved, since parsing empty text would throw.
    ASSERT_TRUE(in) << r.output;
    std::stringstream text;
    text << in.rdbuf();
    const auto ghost = nlohmann::json::parse(text.str());
    const size_t samples = ghost["inputs"].size();
    EXPECT_GT(samples, 20u);
    EXPECT_EQ(ghost["rigids"].size(), samples);
    EXPECT_EQ(ghost["recordingStep"], 3);
    // Time counts 0.02 s per sample, without multiplying by recordingStep: 25 samples must read
    // 0.5, not 1.5.
    EXPECT_NEAR(ghost["time"].get<double>(), std::round(samples * 0.02 * 100.0) / 100.0, 1e-9)
        << "one physics step of time per sample";
    // One sample above 1.0 is enough, as the car may be slow in others; negative z doesn't count.
    bool moved = false;
    for (const auto& s : ghost["rigids"]) moved = moved || s["velocity"]["z"].get<double>() > 1.0;
    EXPECT_TRUE(moved) << "the drive is in it";
}

TEST(GhostRecording, ALevelThatDoesNotExistIsRefused) {
    e2e::Result r = e2e::RunProgram("record-ghost '{data}/ghosts' 40");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no level 40"), std::string::npos) << r.output;
    // Refusal must come before the output folder is created.
    EXPECT_FALSE(std::filesystem::exists(r.dataDir + "/ghosts"));
    EXPECT_EQ(e2e::RunProgram("record-ghost '{data}/ghosts' five").exitCode, 2);
}
