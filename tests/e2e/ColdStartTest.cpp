#include <gtest/gtest.h>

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
