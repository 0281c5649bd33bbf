/*
 * Exercises the PlayerPrefs store against a real prefs.json in a temporary folder that each test
 * gets for itself. A test sets values or plants raw bytes in the file, calls Load to stand for a
 * restart of the game, and then compares the getters, the log and the bytes on disk. The store is
 * reached through static calls, so the fixture moves it to a new folder through Application's data
 * path, and no state is handed from test to test. LogCapture must be alive before the call whose
 * messages are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// mkdtemp writes the final name over the X's in place, which is why the template is a mutable
// local string. The returned pointer refers to that buffer and is copied into the result before
// the buffer goes away.
std::string MakeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "qm-prefs-XXXXXX").string();
    return mkdtemp(tmpl.data());
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        Application::SetPersistentDataPath(dir_);
    }
    // Removes the folder recursively, because tests also leave .corrupt copies or a directory in
    // it.
    void TearDown() override { fs::remove_all(dir_); }

    // Must be spelled exactly as the store builds its path, since several tests search the log for
    // this text.
    std::string File() const { return dir_ + "/prefs.json"; }
    // Binary mode keeps the bytes unchanged, and a string with zero bytes is written at its full
    // length. The temporary stream closes at the end of the statement, so the file is complete
    // before the caller goes on to Load.
    void WriteRaw(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    std::string dir_;
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAcrossRestart) {
    PlayerPrefs::SetInt("LastSelectedCar", 3);
    PlayerPrefs::SetInt("low", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("whole", 2.f);
    PlayerPrefs::SetString("PlayerName", "ÄNNA \"quoted\"\n");
    PlayerPrefs::SetString("empty", "");
    // No Save comes before this, so the setters alone must have put the values on disk.
    PlayerPrefs::Load();

    EXPECT_EQ(PlayerPrefs::GetInt("LastSelectedCar"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole", 7.f), 2.f);
    EXPECT_EQ(PlayerPrefs::GetInt("whole", 7), 7) << "a float must not come back as an int";
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "ÄNNA \"quoted\"\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));

    auto text = ReadFile(File());
    ASSERT_TRUE(text);
    // Pins the text as well as the value: 0.1f widened to double would print as
    // 0.10000000149011612, so the store has to write the short form that still reads back to the
    // same float.
    EXPECT_NE(text->find("\"volume\":{\"f\":0.1}"), std::string::npos) << *text;
    EXPECT_NE(text->find("\"LastSelectedCar\":{\"i\":3}"), std::string::npos) << *text;
}

TEST_F(PlayerPrefsTest, ReadingAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "7");

    // The stored 5 could be converted to 5.f, so a default of -1 shows that no conversion happens.
    // In the same way the text "7" reads as 0 through GetInt, not as 7.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("f"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("s"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);

    PlayerPrefs::SetString("i", "now a string");  // a set replaces the type too
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now a string");
}

TEST_F(PlayerPrefsTest, DeleteAndHasSurviveRestart) {
    PlayerPrefs::SetInt("IsOffline", 1);
    PlayerPrefs::SetString("NextScene", "BigCity");
    PlayerPrefs::SetInt("first", 1);
    PlayerPrefs::DeleteKey("NextScene");
    // Deleting a key that was never set must leave the other entries alone.
    PlayerPrefs::DeleteKey("never-set");
    PlayerPrefs::Load();
    EXPECT_TRUE(PlayerPrefs::HasKey("IsOffline"));
    EXPECT_FALSE(PlayerPrefs::HasKey("NextScene"));
    EXPECT_EQ(PlayerPrefs::GetString("NextScene", "garage"), "garage");

    PlayerPrefs::DeleteAll();
    // Reloading shows that DeleteAll reached the file and did not just empty the values in memory.
    PlayerPrefs::Load();
    EXPECT_FALSE(PlayerPrefs::HasKey("IsOffline"));
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
}

TEST_F(PlayerPrefsTest, CrashDuringWriteLeavesOldValues) {
    PlayerPrefs::SetInt("coins", 100);
    PlayerPrefs::SetString("map", "BigCity");
    const auto before = ReadFile(File());
    // The cuts cover a failure before the first byte, inside the text and past its end: the new
    // text is about forty characters long, so 1000 lies beyond it and the write must still count
    // as failed.
    for (long cut : {0L, 1L, 10L, 1000L}) {
        SCOPED_TRACE(cut);
        LogCapture log;
        FailNextAtomicWriteAfter(cut);
        PlayerPrefs::SetInt("coins", 999);
        EXPECT_TRUE(log.Contains(LogType::Error, File()));
        EXPECT_EQ(ReadFile(File()), before);

        // The reload also drops the 999 that the failed set tried to store, so each round starts
        // again from 100.
        PlayerPrefs::Load();  // the restart after the crash
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
        EXPECT_EQ(PlayerPrefs::GetString("map"), "BigCity");
        EXPECT_FALSE(log.Contains("unreadable"));
    }
}

TEST_F(PlayerPrefsTest, FailedWriteIsRetriedBySave) {
    PlayerPrefs::SetInt("coins", 100);
    LogCapture log;
    FailNextAtomicWriteAfter(0);
    PlayerPrefs::SetInt("coins", 200);
    // The injected failure hits one write, so this second attempt gets through. Without it the
    // Load below would bring back 100 from the old file.
    PlayerPrefs::Save();
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 200);
}

TEST_F(PlayerPrefsTest, AFileThatIsNotJsonIsSetAsideAndStoreStartsEmpty) {
    // The last case passes its length, 10, because construction from a plain literal would stop at
    // the zero byte after two characters.
    const std::string cases[] = {
        "",                      // empty file
        "{\"coins\":{\"i\":1}",  // cut short
        "[1,2]",                 // not an object
        std::string("\xff\xfe\0garbage", 10),
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes);
        WriteRaw(bytes);
        // Removes the copy from the round before, so that the comparison below can't be met by an
        // old file.
        fs::remove(File() + ".corrupt");
        LogCapture log;
        PlayerPrefs::Load();
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, File()));
        EXPECT_EQ(ReadFile(File() + ".corrupt"), bytes) << "the bad file is kept for inspection";
        // The bad file is moved, not copied, which frees the path for the next write.
        EXPECT_FALSE(fs::exists(File()));

        PlayerPrefs::SetInt("coins", 2);  // the store works on
        PlayerPrefs::Load();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
    }
}

TEST_F(PlayerPrefsTest, ABadEntryIsDroppedAloneWithOneWarningNamingIt) {
    struct Case {
        const char* key;
        const char* entry;
    };
    // Each entry is valid JSON in the wrong shape, so the file parses and the fault stays with one
    // key. Nothing is converted to rescue it: 1.5 does not become 1, and an entry with two values
    // does not settle for the first.
    const Case cases[] = {
        {"volume", R"({"f":"loud"})"},        // a text where a float belongs
        {"ArrowsButtons", R"({"i":"yes"})"},  // a text where an int belongs
        {"LastSelectedCar", R"({"i":1.5})"},  // a fraction where an int belongs
        {"coins", "5"},                       // value without its type
        {"coins", R"({"i":9999999999})"},     // out of int range
        {"coins", R"({"x":1})"},              // unknown tag
        {"coins", R"({"i":1,"f":2})"},        // two values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The prefix ends with the opening quote of the key. For coins and 5 the middle becomes
        // "coins":5, with good entries on both sides to show that reading goes on after the bad
        // one.
        const std::string bytes = std::string(R"({"first":{"i":1},"LastCurrentLevel":{"i":7},")") + c.key +
                                  "\":" + c.entry + R"(,"PassedLevel_3":{"i":1},"PlayerName":{"s":"ANNA"}})";
        WriteRaw(bytes);
        fs::remove(File() + ".corrupt");
        LogCapture log;
        PlayerPrefs::Load();

        EXPECT_TRUE(PlayerPrefs::HasKey("first")) << "no first launch again";
        EXPECT_EQ(PlayerPrefs::GetInt("LastCurrentLevel"), 7);
        EXPECT_EQ(PlayerPrefs::GetInt("PassedLevel_3"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "ANNA");
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(LogType::Warning, std::string("\"") + c.key + "\" in " + File()));
        EXPECT_EQ(ReadFile(File() + ".corrupt"), bytes) << "the file as it was is kept whole";

        // Cleared so that the final check counts messages of the second load alone.
        log.Clear();
        PlayerPrefs::Load();  // the next start: the good entries, and nothing to say
        EXPECT_EQ(PlayerPrefs::GetInt("LastCurrentLevel"), 7);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(PlayerPrefsTest, AnEntryOfAnotherTypeReadsAsAbsentAndIsLoggedOnceByKey) {
    // The entry is correct in itself, so the mismatch can't be seen at load time; it shows when a
    // caller asks for an int.
    WriteRaw(R"({"LastCurrentLevel":{"f":8.0}})");
    LogCapture log;
    PlayerPrefs::Load();
    EXPECT_TRUE(log.Entries().empty()) << "a well-formed entry is kept";
    EXPECT_EQ(PlayerPrefs::GetInt("LastCurrentLevel", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LastCurrentLevel", 0), 0);
    EXPECT_EQ(log.Count("\"LastCurrentLevel\" holds a float, not an int"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);

    // Setting replaces the stored type, so the next read succeeds and adds no message.
    PlayerPrefs::SetInt("LastCurrentLevel", 8);
    EXPECT_EQ(PlayerPrefs::GetInt("LastCurrentLevel"), 8);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(PlayerPrefsTest, AnIntReadInRangeIsClampedWithOneWarning) {
    struct Case {
        const char* what;
        std::function<void()> store;
        int read;
        const char* warning;  ///< empty: none
    };
    // A value out of range goes to the nearer bound, not to the default: -5 gives 0, while an
    // absent key or a float gives the default 3.
    const Case cases[] = {
        {"below", [] { PlayerPrefs::SetInt("n", -5); }, 0, "\"n\" holds -5, outside 0..12; it is read as 0"},
        {"above", [] { PlayerPrefs::SetInt("n", std::numeric_limits<int>::max()); }, 12,
         "\"n\" holds 2147483647, outside 0..12; it is read as 12"},
        {"inside", [] { PlayerPrefs::SetInt("n", 12); }, 12, ""},
        {"absent", [] { PlayerPrefs::DeleteKey("n"); }, 3, ""},
        {"a float", [] { PlayerPrefs::SetFloat("n", 4.f); }, 3, "\"n\" holds a float, not an int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before the capture starts, so the log holds messages from the reads alone. Both
        // out-of-range rounds use the key "n" and both expect a warning, so a newly set value can
        // warn again.
        c.store();
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetIntInRange("n", 3, 0, 12), c.read);
        EXPECT_EQ(PlayerPrefs::GetIntInRange("n", 3, 0, 12), c.read);
        if (*c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1) << "once, however often it is read";
            EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        }
        EXPECT_EQ(log.Entries().size(), *c.warning ? 1u : 0u);
    }
}

TEST_F(PlayerPrefsTest, UnreadableFileDoesNotStopTheStore) {
    fs::create_directory(File());  // a folder where the file should be
    LogCapture log;
    PlayerPrefs::Load();
    EXPECT_TRUE(log.Contains(LogType::Error, File()));
    PlayerPrefs::SetInt("coins", 3);
    // Getting 3 back from disk means that the folder no longer blocks the path.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

TEST_F(PlayerPrefsTest, MissingFileIsAnEmptyStoreWithoutErrors) {
    LogCapture log;
    PlayerPrefs::Load();
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    EXPECT_TRUE(log.Entries().empty());
    // Loading must not create the file; a read leaves the folder as it was.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, StoreFollowsTheDataFolder) {
    PlayerPrefs::SetInt("coins", 1);
    const std::string other = MakeTempDir();
    Application::SetPersistentDataPath(other);  // no Load: the store must notice by itself
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    PlayerPrefs::SetInt("coins", 2);

    Application::SetPersistentDataPath(dir_);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
    Application::SetPersistentDataPath(other);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
    // TearDown removes dir_ alone, so this second folder is removed here.
    fs::remove_all(other);
}

TEST_F(PlayerPrefsTest, OddValuesKeepTheFileLoadable) {
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("max", std::numeric_limits<float>::max());
    // The literal is split because \xffB would be taken as one longer hex escape. JSON text must
    // be valid UTF-8, so the test asks that the key survives and leaves the stored text open.
    PlayerPrefs::SetString("bad utf8",
                           "A\xff"
                           "B");
    LogCapture log;
    // JSON has no literal for NaN or infinity. Written carelessly, one such number would make the
    // whole file unparsable and cost every other entry too.
    PlayerPrefs::Load();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("max"), std::numeric_limits<float>::max());
    EXPECT_TRUE(PlayerPrefs::HasKey("bad utf8"));
}
