/*
 * Runs the save-level command of the real program and compares the files it writes with the
 * committed level files, then checks that a word in place of a level number ends the run with exit
 * code 2.
 */
#include <gtest/gtest.h>

#include "engine/core/FileIO.hpp"
#include "tests/e2e/RunGame.hpp"

TEST(SaveLevelCommand, WritesTheNamedLevelsAsCommitted) {
    e2e::Result r = e2e::RunProgram("save-level '{data}/out' 0 5");
    const std::string dir = r.dataDir + "/out";
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (int level : {0, 5}) {
        auto name = "/Level " + std::to_string(level) + ".json";
        auto written = engine::ReadFile(dir + name);
        auto committed = engine::ReadFile(std::string(QM_SOURCE_DIR) + "/content/Levels" + name);
        ASSERT_TRUE(written && committed) << name;
        EXPECT_EQ(*written, *committed) << name;
    }
    // Level 1 was not named, so no file may appear for it.
    EXPECT_FALSE(engine::ReadFile(dir + "/Level 1.json"));
}

TEST(SaveLevelCommand, RefusesWordsThatAreNotLevelNumbers) {
    e2e::Result r = e2e::RunProgram("save-level '{data}/out' two");
    EXPECT_EQ(r.exitCode, 2);
}
