/*
 * Gives the profile tests their common ground: fixture files, a way to set, reset and snapshot the
 * static profile, and a comparison by value. Tests build a Values by hand or from a fixture's
 * JSON, push it in with SetProfile, and compare ProfileNow with what they expect. The functions
 * list the profile's fields one by one, so a new field has to be added to each of them or it will
 * go untested or leak between tests.
 */
#pragma once
// Shared set-up for the profile tests: a fresh data folder and the profile at its start values.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/PlayerProfile.hpp"
#include "core/PlayerProgressFile.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/FileIO.hpp"
#include "tests/support/TestDataFolder.hpp"

// QM_SOURCE_DIR has to be a string literal, as it is joined to the path by literal concatenation.
inline const std::string kProgressFixtures = QM_SOURCE_DIR "/tests/fixtures/progress";

inline std::string ProgressFixture(const char* name) {
    auto bytes = engine::ReadFile(kProgressFixtures + "/" + name);
    // Records a failure without stopping the test, which goes on with an empty string.
    if (!bytes) ADD_FAILURE() << "missing fixture " << name;
    return bytes.value_or("");
}

/// Puts every profile field back to its start value.
inline void ResetProfile() {
    using P = PlayerProfile;
    // These fields are static and outlive a test, so anything left out here would carry over into
    // the next one.
    P::CompletedLevels = 0;
    P::PlayerCoins = 0;
    P::GameProgress = 0.0f;
    P::LastTires = 0;
    P::CarCustomizationData.clear();
    P::Exp = 0;
    // Level starts at 1 and ShowAds at true; the other fields start at zero or empty.
    P::Level = 1;
    P::ParkPercent = 0.0f;
    P::SuccessParks = 0;
    P::FaildParks = 0;
    P::CompletedLevelsTotal = 0;
    P::ShowAds = true;
}

/// The profile's fields as one value, to compare whole profiles.
inline PlayerProgressFile::Values ProfileNow() {
    using P = PlayerProfile;
    // The values are matched by position, so their order has to follow the members of Values. The
    // map copy shares its records with the profile, so a later change to a record shows in this
    // snapshot too.
    return {P::CompletedLevels, P::PlayerCoins, P::GameProgress, P::LastTires,  P::CarCustomizationData, P::Exp,
            P::Level,           P::ParkPercent, P::SuccessParks, P::FaildParks, P::CompletedLevelsTotal, P::ShowAds};
}

/// The values that a fixture's JSON twin lists.
inline PlayerProgressFile::Values ProgressFixtureValues(const char* name) {
    auto text = engine::ReadFile(kProgressFixtures + "/" + name);
    if (!text) ADD_FAILURE() << "missing fixture " << name;
    const auto j = nlohmann::json::parse(text.value_or("{}"));
    PlayerProgressFile::Values v;
    v.CompletedLevels = j["CompletedLevels"];
    v.PlayerCoins = j["PlayerCoins"];
    v.GameProgress = j["GameProgress"].get<float>();
    v.LastTires = j["LastTires"];
    v.Exp = j["Exp"];
    v.Level = j["Level"];
    v.ParkPercent = j["ParkPercent"].get<float>();
    v.SuccessParks = j["SuccessParks"];
    v.FaildParks = j["FaildParks"];
    v.CompletedLevelsTotal = j["CompletedLevelsTotal"];
    v.ShowAds = j["ShowAds"];
    for (const auto& [key, c] : j["CarCustomizationData"].items()) {
        auto r = std::make_shared<PlayerProfile::CarCustomization>();
        r->TiresID = c["TiresID"];
        // Colour arrays in the JSON are in red, green, blue order; Rim and Tint are read the same
        // way.
        r->BodyR = c["Body"][0].get<float>();
        r->BodyG = c["Body"][1].get<float>();
        r->BodyB = c["Body"][2].get<float>();
        r->Smooth = c["Smooth"].get<float>();
        r->Metallic = c["Metallic"].get<float>();
        r->OwnedTires = c["OwnedTires"].get<std::vector<int>>();
        r->LastTires = c["LastTires"];
        r->LastSpoiler = c["LastSpoiler"];
        r->engine = c["engine"];
        r->brake = c["brake"];
        r->OwnedSpoilers = c["OwnedSpoilers"].get<std::vector<int>>();
        r->PlateType = c["PlateType"];
        r->RimR = c["Rim"][0].get<float>();
        r->RimG = c["Rim"][1].get<float>();
        r->RimB = c["Rim"][2].get<float>();
        // A JSON null leaves the record's default plate text in place; converting null to a string
        // would throw.
        if (!c["PlateText"].is_null()) r->PlateText = c["PlateText"].get<std::string>();
        r->TintR = c["Tint"][0].get<float>();
        r->TintG = c["Tint"][1].get<float>();
        r->TintB = c["Tint"][2].get<float>();
        // JSON object keys are strings, so "1" becomes car 1.
        v.CarCustomizationData[std::stoi(key)] = r;
    }
    return v;
}

/// Field-by-field equality, records compared by value.
inline void ExpectSameValues(const PlayerProgressFile::Values& a, const PlayerProgressFile::Values& b,
                             const std::string& where = "") {
    SCOPED_TRACE(where);
    EXPECT_EQ(a.CompletedLevels, b.CompletedLevels);
    EXPECT_EQ(a.PlayerCoins, b.PlayerCoins);
    // Floats are compared exactly, since a save and a load must not lose a single bit of
    // precision.
    EXPECT_EQ(a.GameProgress, b.GameProgress);
    EXPECT_EQ(a.LastTires, b.LastTires);
    EXPECT_EQ(a.Exp, b.Exp);
    EXPECT_EQ(a.Level, b.Level);
    EXPECT_EQ(a.ParkPercent, b.ParkPercent);
    EXPECT_EQ(a.SuccessParks, b.SuccessParks);
    EXPECT_EQ(a.FaildParks, b.FaildParks);
    EXPECT_EQ(a.CompletedLevelsTotal, b.CompletedLevelsTotal);
    EXPECT_EQ(a.ShowAds, b.ShowAds);
    // With equal sizes, finding every key of a in b proves that the key sets are the same. A
    // failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(a.CarCustomizationData.size(), b.CarCustomizationData.size());
    for (const auto& [key, record] : a.CarCustomizationData) {
        auto it = b.CarCustomizationData.find(key);
        ASSERT_NE(it, b.CarCustomizationData.end()) << "car " << key;
        // Compares what the pointers refer to, so separate copies of a record count as equal.
        EXPECT_TRUE(*record == *it->second) << "car " << key;
    }
}

/// Stores values into the profile (records copied).
inline void SetProfile(const PlayerProgressFile::Values& v) {
    using P = PlayerProfile;
    P::CompletedLevels = v.CompletedLevels;
    P::PlayerCoins = v.PlayerCoins;
    P::GameProgress = v.GameProgress;
    P::LastTires = v.LastTires;
    P::CarCustomizationData.clear();
    for (const auto& [k, r] : v.CarCustomizationData) {
        // A fresh copy keeps the profile apart from v: when Load or a test changes a record in
        // place, the expected values that the test holds stay as they were.
        P::CarCustomizationData[k] = std::make_shared<PlayerProfile::CarCustomization>(*r);
    }
    P::Exp = v.Exp;
    P::Level = v.Level;
    P::ParkPercent = v.ParkPercent;
    P::SuccessParks = v.SuccessParks;
    P::FaildParks = v.FaildParks;
    P::CompletedLevelsTotal = v.CompletedLevelsTotal;
    P::ShowAds = v.ShowAds;
}

// Resets the profile both before and after a test, so tests may run in any order and leave nothing
// behind for suites that do not use this class.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProfile(); }
    void TearDown() override {
        // Switches off simulated write faults here because a test that stops early at a failed
        // ASSERT would otherwise leave them on for the next one.
        engine::FailNextAtomicWriteAfter(-1);
        engine::SimulateFullDisk(false);
        ResetProfile();
    }

    TestDataFolder data_{"qm-profile"};
    // Initialised from data_, so it has to stay declared after it.
    const std::filesystem::path dir_ = data_.path();
};
