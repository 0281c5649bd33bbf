#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/RunGame.hpp"

TEST(ColdStart, LoadingSceneHandsOverToTheGarage) {
    e2e::Result r = e2e::RunGame("show\nseconds 0.5\nshow\nexpect GarageCanvas/Title GARAGE\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: ScreenLoader"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene: GarageScene"), std::string::npos) << r.output;
}

TEST(ColdStart, BadScriptLineExitsWithTwo) {
    e2e::Result r = e2e::RunGame("frames 1\nfly away\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(".qms:2: unknown command \"fly\""), std::string::npos) << r.output;
}

TEST(ColdStart, FailuresOfTheRunnerAreErrorsWithTheirReason) {
    struct Case {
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
    for (const char* line : {"seconds 1e9", "seconds 86401", "frames 5184001", "until Nowhere X 1e30"}) {
        e2e::Result r = e2e::RunGame(std::string(line) + "\n");
        EXPECT_EQ(r.exitCode, 2) << line << "\n" << r.output;
        EXPECT_NE(r.output.find("(a day)"), std::string::npos) << line << "\n" << r.output;
    }
}
