#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/RunGame.hpp"

// The demo that scripts/play runs must keep working as the game grows.
TEST(Demo, ThePlayScriptRunsToItsEnd) {
    std::ifstream in(QM_SOURCE_DIR "/scripts/demo.qms");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_FALSE(script.str().empty());
    e2e::Result r = e2e::RunGame(script.str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
