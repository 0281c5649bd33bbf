/*
 * Starts the game and the relay with various command lines and checks the exit code and a piece of
 * the printed text for each. Tables of Case rows are walked by a loop; the game runs through
 * e2e::RunProgram and the relay through the local Relay, and both hand back an e2e::Result, so the
 * same pair of expectations serves either program. In these tables exit code 0 goes with a request
 * that is carried out and 2 with one that is refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/e2e/RunGame.hpp"

namespace {

struct Case {
    std::string args;
    int exitCode;
    std::string says;  ///< a part of what the program prints
};

// Runs a program of the build with `args` and returns its exit code and both streams.
e2e::Result Relay(const std::string& args) {
    e2e::Result r;
    std::string out;
    // The single quotes keep a binary path with spaces in one piece, and 2>&1 folds stderr into
    // the one stream popen can read. `args` stays unquoted, so the shell splits it.
    FILE* p = ::popen(("'" QM_RELAY_BINARY "' " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = p ? ::pclose(p) : -1;
    // A relay ended by a signal has no exit status; it reports -1, which no row expects.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = out;
    return r;
}

}  // namespace

TEST(CommandLine, HelpVersionAndRefusalsFollowTheConventions) {
    // 4294967296 is 2^32, one more than an unsigned 32-bit number can hold.
    const Case cases[] = {
        {"--help", 0, "Usage: quellmark"},
        {"--version", 0, "quellmark 1."},
        {"--bogus", 2, "--bogus"},
        {"--seed 4294967296", 2, "--seed"},
        {"--seed=abc", 2, "--seed"},
        {"--script '{data}/x.qms'", 2, "--script goes with run"},
        {"--data '{data}' run", 2, "run: --script FILE"},
        {"--content=/nonexistent-folder run --script /dev/null", 2, "is not a folder"},
    };
    for (const Case& c : cases) {
        e2e::Result r = e2e::RunProgram(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    for (const Case& c : {Case{"--help", 0, "--max-rooms"}, Case{"--version", 0, "quellmark-relay 1."},
                          Case{"--port 70000", 2, "--port"}, Case{"--max-room-size=1", 2, "--max-room-size"},
                          Case{"--unknown", 2, "--unknown"}}) {
        e2e::Result r = Relay(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A data folder that cannot hold the player's files would play a whole session that saves nothing.
TEST(CommandLine, ADataFolderThatCannotBeWrittenIsRefusedAtStart) {
    e2e::Result scratch = e2e::FreshData();
    // A regular file takes the place of a folder: the first row names it directly, the second asks
    // for a folder beneath it.
    std::ofstream(scratch.dataDir + "/file") << "x";
    const Case cases[] = {
        {"--data '" + scratch.dataDir + "/file' run --script /dev/null", 2, "is not a folder"},
        {"--data '" + scratch.dataDir + "/file/sub' run --script /dev/null", 2, "cannot be created"},
    };
    for (const Case& c : cases) {
        e2e::Result r = e2e::RunProgram(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    e2e::Result fresh = e2e::RunProgram("--data '{data}/new' run --script /dev/null");
    EXPECT_EQ(fresh.exitCode, 0) << "a folder that is missing is made: " << fresh.output;
}
