/*
 * Checks the table of preference keys from both sides: values go in through a PrefKeys entry and
 * come out of PlayerPrefs under a name written as a literal. The fallbacks given to PlayerPrefs
 * differ from the values stored, so a key saved under another name or type cannot pass by
 * accident. The tests expect keys to be absent at their start, which is why each runs with its own
 * data folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PrefKeys.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "tests/support/TestDataFolder.hpp"

using engine::PlayerPrefs;

// Every key is stored under the name that other builds and the players' saved files use, with its
// type, and reads as the game's agreed value while absent. The names are spelled out here on
// purpose: a typo in the table would otherwise pass unnoticed.
namespace {

class PrefKeysTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so this folder is not shared between
    // them.
    TestDataFolder data_{"qm-prefkeys"};
};

}  // namespace

TEST_F(PrefKeysTest, IntKeysHaveTheirNamesAndValuesWhenAbsent) {
    struct Case {
        // Refers to the table's own entry, so the calls below run on the key that the game uses.
        const PrefKeys::IntKey& key;
        const char* stored;
        int whenAbsent;
    };
    const Case cases[] = {
        {PrefKeys::IsTestCar, "IsTestCar", 0},
        {PrefKeys::FreeRideMode, "FreeRideMode", 0},
        {PrefKeys::currentLevel, "currentLevel", 0},
        {PrefKeys::LastSelectedCar, "LastSelectedCar", 0},
        {PrefKeys::MapId, "MapId", 0},
        {PrefKeys::LastCurrentLevel, "LastCurrentLevel", 0},
        {PrefKeys::Gradual, "Gradual", 1},
        {PrefKeys::ArrowsButtons, "ArrowsButtons", 1},
        {PrefKeys::DRIFT, "DRIFT", 1},
        {PrefKeys::consent, "consent", 0},
        {PrefKeys::MaxCollisions, "MaxCollisions", 3},
        {PrefKeys::DriverSkin, "DriverSkin", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FALSE(c.key.Has());
        EXPECT_EQ(c.key.Get(), c.whenAbsent);
        // 41 differs from every absent value listed and from the -1 fallback. MaxCollisions, for
        // example, reads 3 at first, 41 after Set, and has no stored entry after Delete.
        c.key.Set(41);
        EXPECT_EQ(PlayerPrefs::GetInt(c.stored, -1), 41);
        c.key.Delete();
        EXPECT_FALSE(PlayerPrefs::HasKey(c.stored));
    }
}

TEST_F(PrefKeysTest, StringFloatAndPresenceKeys) {
    struct StringCase {
        const PrefKeys::StringKey& key;
        const char* stored;
        const char* whenAbsent;
    };
    const StringCase strings[] = {
        {PrefKeys::NextScene, "NextScene", ""},
        {PrefKeys::map, "map", ""},
        {PrefKeys::PlayerName, "PlayerName", ""},
        {PrefKeys::CountryName, "CountryName", "us"},
    };
    for (const StringCase& c : strings) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(c.key.Get(), c.whenAbsent);
        c.key.Set("BigCity");
        // The "-" fallback would come back if the key had been stored under another name.
        EXPECT_EQ(PlayerPrefs::GetString(c.stored, "-"), "BigCity");
    }

    PrefKeys::volume.Set(0.25f);
    // 0.25 is exact in binary, so the float can be compared for equality.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", -1.f), 0.25f);

    struct PresenceCase {
        const PrefKeys::PresenceKey& key;
        const char* stored;
    };
    const PresenceCase presence[] = {{PrefKeys::IsOffline, "IsOffline"},
                                     {PrefKeys::first, "first"},
                                     {PrefKeys::XpMultiplier, "XpMultiplier"},
                                     {PrefKeys::TrafficCars, "TrafficCars"}};
    for (const PresenceCase& c : presence) {
        SCOPED_TRACE(c.stored);
        EXPECT_FALSE(c.key.Has());
        c.key.Set();
        EXPECT_EQ(PlayerPrefs::GetInt(c.stored, -1), 1) << "a presence key holds int 1";
        // Deletes by the literal name, which shows that Has looks at that same entry.
        PlayerPrefs::DeleteKey(c.stored);
        EXPECT_FALSE(c.key.Has());
        PlayerPrefs::SetString(c.stored, "x");
        EXPECT_TRUE(c.key.Has()) << "presence, whatever the stored type";
    }
}

TEST_F(PrefKeysTest, LevelKeysAreThePrefixAndTheDecimalLevelId) {
    EXPECT_EQ(PrefKeys::PassedLevel.Get(12), 0);
    EXPECT_EQ(PrefKeys::StarsLevel.Get(12), 0);
    // Level 12 is stored as "PassedLevel_12", and level 0 as "StarsLevel_0": a zero id still gets
    // its digit.
    PrefKeys::PassedLevel.Set(12, 1);
    PrefKeys::StarsLevel.Set(0, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("PassedLevel_12", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("StarsLevel_0", -1), 2);
    // "PassedLevel_1" is the beginning of a stored name, so this would fail if Has matched by
    // prefix.
    EXPECT_FALSE(PrefKeys::PassedLevel.Has(1)) << "PassedLevel_1 is not PassedLevel_12";
}
