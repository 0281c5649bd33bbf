/*
 * Checks which folder the game reads its level files from: one named with --content, or the one
 * installed next to the program. Both tests give a private copy of the content an unusual
 * countdown for level 0, start straight into that level and read the timer on the screen. The time
 * can only match if the edited copy was the one that was loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/RunGame.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace fs = std::filesystem;

namespace {

// Level 0 straight from a cold start; its first-level control choice stops the clock, so the
// countdown still shows what the file says.
const char* kLevelZero =
    R"({"NextScene":{"s":"ParkingLot"},"IsOffline":{"i":1},"currentLevel":{"i":0},"LastSelectedCar":{"i":0}})";
// 77.5 s is one minute and 17.5 seconds; the display drops the half, so it reads 01 and 17.
const char* kShowCountdown = "seconds 1\nexpect LevelCanvas/Timer/Minutes 01\nexpect LevelCanvas/Timer/Seconds 17\n";

// Gives level 0 of a content folder a countdown of 77.5 s, which no shipped level has.
void SetLevelZeroTimer(const fs::path& content) {
    const fs::path file = content / "Levels" / "Level 0.json";
    std::ifstream in(file);
    nlohmann::json level = nlohmann::json::parse(in);
    // The same path is opened for writing below, which truncates it, so reading has to be finished
    // first.
    in.close();
    level["timer"] = 77.5;
    std::ofstream(file) << level.dump();
}

}  // namespace

TEST(Content, ContentFlagPlaysTheLevelFilesOfAnotherFolder) {
    TestDataFolder scratch("qm-content");
    // The space in the name also tests that a quoted path survives the command line.
    const fs::path mine = scratch.path() / "my levels";
    fs::copy(fs::path(QM_SOURCE_DIR) / "content", mine, fs::copy_options::recursive);
    SetLevelZeroTimer(mine);
    e2e::Result r = e2e::RunGame(kShowCountdown, kLevelZero, "--content '" + mine.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;

    e2e::Result missing = e2e::RunGame("show\n", "", "--content '" + (scratch.path() / "none").string() + "'");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("is not a folder"), std::string::npos) << missing.output;
}

TEST(Content, AnInstalledProgramFindsItsContentBesideIt) {
    TestDataFolder scratch("qm-install");
    const fs::path prefix = scratch.path() / "prefix";
    const std::string install = std::string("'") + QM_CMAKE + "' --install '" + QM_BUILD_DIR + "' --prefix '" +
                                prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "quellmark"));
    ASSERT_TRUE(fs::is_regular_file(prefix / "share" / "quellmark" / "Sounds.json"));
    // No --content is passed below, so the edited time shows only if the program finds
    // share/quellmark from its own place in bin.
    SetLevelZeroTimer(prefix / "share" / "quellmark");
    e2e::Result r = e2e::RunGame(kShowCountdown, kLevelZero, "", (prefix / "bin" / "quellmark").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
