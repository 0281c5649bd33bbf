/*
 * Launches the game with scripts or typed input and judges it from outside, by exit code, printed
 * output and what it leaves in its data folder. One group covers the normal start and the errors
 * that must end with code 2. The last test compares the guest names drawn by separate launches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/e2e/RunGame.hpp"

TEST(ColdStart, LoadingSceneHandsOverToTheGarage) {
    e2e::Result r = e2e::RunGame("show\nseconds 0.5\nshow\nexpect GarageCanvas/Title GARAGE\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: ScreenLoader"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene: GarageScene"), std::string::npos) << r.output;
}

TEST(ColdStart, BadScriptLineExitsWithTwo) {
    // The unknown command stands on the script's second line, which is the line number the message
    // has to give.
    e2e::Result r = e2e::RunGame("frames 1\nfly away\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(".qms:2: unknown command \"fly\""), std::string::npos) << r.output;
}

TEST(ColdStart, FailuresOfTheRunnerAreErrorsWithTheirReason) {
    struct Case {
        // The {data} in the arguments stands for the run's data folder, which is why the check for
        // a leftover looks under r.dataDir.
        std::string args, reason;
    };
    const Case cases[] = {
        {"--data '{data}' run --script '{data}'", "cannot run the script: it is a folder"},
        {"--data '{data}' run --script '{data}/none.qms'", "cannot open the script"},
        {"save-level '{data}/out' 12", "there is no level 12"},
    };
    for (const Case& c : cases) {
        e2e::Result r = e2e::RunProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(r.dataDir + "/out")) << "save-level wrote nothing";
    }
    // A day is the limit: 86400 seconds, or 5184000 frames at 60 a second. Two of these lines
    // exceed it by just one, the others by far.
    for (const char* line : {"seconds 1e9", "seconds 86401", "frames 5184001", "until Nowhere X 1e30"}) {
        e2e::Result r = e2e::RunGame(std::string(line) + "\n");
        EXPECT_EQ(r.exitCode, 2) << line << "\n" << r.output;
        EXPECT_NE(r.output.find("(a day)"), std::string::npos) << line << "\n" << r.output;
    }
}

// A first launch names the player "GUEST" and a random number. Two people trying the game on one
// machine each get their own number; a script, and a session given --seed, draw the same each run.
TEST(ColdStart, TypedSessionsDrawTheirOwnGuestNameAndASeedRepeatsOne) {
    // Cuts out the name between the field's quotes. Without a name window it returns the whole
    // output, so the GUEST check fails and prints what was shown.
    auto guest = [](const std::string& output) {
        const std::string field = "GarageCanvas/NameWindow/Name \"";
        const size_t at = output.find(field);
        if (at == std::string::npos) return std::string("(no name window)\n") + output;
        const size_t from = at + field.size();
        return output.substr(from, output.find('"', from) - from);
    };
    const std::string typed = "seconds 1\nshow\nquit\n";
    std::set<std::string> drawn;
    for (int run = 0; run < 3; ++run) {
        // Fresh data makes every run a first launch, the one that draws a name.
        e2e::Result r = e2e::FreshData();
        e2e::RunTyped(r, typed);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_EQ(guest(r.output).rfind("GUEST", 0), 0u) << guest(r.output);
        drawn.insert(guest(r.output));
    }
    // Two different names among three are enough, so one chance repeat does not fail the test.
    EXPECT_GT(drawn.size(), 1u) << "three typed sessions all drew " << *drawn.begin();

    for (const char* seed : {"", "--seed 7"}) {
        SCOPED_TRACE(seed);
        e2e::Result first = e2e::RunGame(typed, "", seed), second = e2e::RunGame(typed, "", seed);
        EXPECT_EQ(guest(first.output), guest(second.output)) << "a script replays";
        // Typed sessions without a seed are meant to differ, so only the seeded round goes on to
        // compare them.
        if (!*seed) continue;
        e2e::Result a = e2e::FreshData(), b = e2e::FreshData();
        e2e::RunTyped(a, typed, seed);
        e2e::RunTyped(b, typed, seed);
        EXPECT_EQ(guest(a.output), guest(b.output)) << "a typed session given a seed replays";
    }
    EXPECT_EQ(e2e::RunGame("quit\n", "", "--seed -1").exitCode, 2);
}
