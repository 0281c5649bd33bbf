/*
 * Checks that nested log captures stack: the innermost one takes the lines, and the outer one gets
 * them again once the inner is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"

using namespace engine;

TEST(Debug, CaptureSeesLinesAndRestoresSink) {
    {
        LogCapture outer;
        {
            LogCapture inner;
            Debug::LogError("bad level file");
            EXPECT_TRUE(inner.Contains(LogType::Error, "level file"));
            EXPECT_FALSE(inner.Contains(LogType::Warning, "level file"));
        }
        Debug::Log("after");
        EXPECT_EQ(outer.Count("after"), 1);
        EXPECT_FALSE(outer.Contains("bad level"));
    }
}
