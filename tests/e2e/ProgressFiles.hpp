#pragma once
// The progress file and the preferences of a run's data folder, read and prepared by end-to-end tests.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerProgressFile.hpp"
#include "engine/core/FileIO.hpp"
#include "tests/e2e/RunGame.hpp"

namespace e2e {

inline std::string ProgressPath(const Result& r) { return r.dataDir + "/PlayerProgress.bin"; }

inline std::string ProgressBytes(const Result& r) { return engine::ReadFile(ProgressPath(r)).value_or(""); }

/// The progress file a run left behind, decoded; a failure when it is not whole.
inline PlayerProgressFile::Values ProgressAfter(const Result& r) {
    PlayerProgressFile::Values v;
    EXPECT_EQ(PlayerProgressFile::Decode(ProgressBytes(r), v), PlayerProgressFile::kMessages) << "a whole file";
    return v;
}

inline void WriteProgress(const Result& r, const PlayerProgressFile::Values& v) {
    ASSERT_TRUE(engine::WriteFileAtomically(ProgressPath(r), PlayerProgressFile::Encode(v)));
}

inline void WritePrefs(const Result& r, const std::string& json) {
    ASSERT_TRUE(engine::WriteFileAtomically(r.dataDir + "/prefs.json", json));
}

}  // namespace e2e
