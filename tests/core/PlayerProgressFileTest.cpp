/*
 * Checks how a profile is written to disk and read back, and what happens when the file is cut,
 * damaged, missing, oversized or unwritable. A typical test fills memory with SetProfile, puts
 * bytes on disk with WriteProgress or Save, runs Load, and then compares both sides: ProfileNow
 * for memory and FileValues for the file. A LogCapture made just before Load tells a normal read
 * from a repair by counting kRetry. The profile is static state shared by the tests, so the
 * fixture class resets it around them. The last test needs no profile and feeds altered bytes
 * straight to Decode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/PlayerProfile.hpp"
#include "core/PlayerProgressFile.hpp"
#include "engine/core/Debug.hpp"
#include "engine/nrbf/Reader.hpp"
#include "engine/nrbf/Writer.hpp"
#include "tests/core/ProfileTestSupport.hpp"

using engine::LogCapture;
using P = PlayerProfile;
using Values = PlayerProgressFile::Values;

namespace {

// Must match the logged text exactly: tests use its absence as proof that Load read the file
// without trouble, and a changed wording would make those checks pass for nothing.
const char* kRetry = "Something wrong with Player save file, retrying..";

// Byte offsets where each message of a file ends.
std::vector<size_t> MessageEnds(const std::string& file) {
    // ends[k - 1] is the length of the prefix that holds k whole messages, so substr(0, ends[3])
    // keeps four. Reading stops at the first message that fails, so a damaged file gives a shorter
    // list.
    std::vector<size_t> ends;
    engine::nrbf::Reader r(file);
    engine::nrbf::Message m;
    while (r.Remaining() > 0 && r.ReadMessage(m)) ends.push_back(r.Position());
    return ends;
}

// The assertion is fatal for this helper alone: on failure it returns here and the calling test
// goes on.
void WriteProgress(const std::string& bytes) { ASSERT_TRUE(engine::WriteFileAtomically(P::FilePath(), bytes)); }

// A missing file is decoded as an empty string, so it fails both checks and still returns a Values
// to compare. EXPECT is used because ASSERT cannot be used in a function that returns a value.
Values FileValues(const std::string& path) {
    Values v;
    auto bytes = engine::ReadFile(path);
    EXPECT_TRUE(bytes.has_value()) << path;
    EXPECT_EQ(PlayerProgressFile::Decode(bytes.value_or(""), v), PlayerProgressFile::kMessages) << path;
    return v;
}

// Values unlike both fixtures in every field, standing for what memory held before a load.
Values MemoryValues() {
    Values v;
    v.CompletedLevels = 91;
    v.PlayerCoins = 92;
    v.GameProgress = 0.5f;
    v.LastTires = 94;
    auto car = std::make_shared<P::CarCustomization>();
    car->PlateText = "MEM";
    v.CarCustomizationData[9] = car;
    v.Exp = 96;
    v.Level = 97;
    v.ParkPercent = 12.0f;
    v.SuccessParks = 99;
    v.FaildParks = 100;
    v.CompletedLevelsTotal = 101;
    v.ShowAds = false;
    return v;
}

// The first `count` fields of `file`, the rest of `memory`.
Values Mix(const Values& file, const Values& memory, int count) {
    std::string bytes = PlayerProgressFile::Encode(file);
    // This copies the map's shared pointers, not the records. The records are therefore cloned
    // below, so that decoding into mix cannot alter the caller's memory values.
    Values mix = memory;
    mix.CarCustomizationData.clear();
    for (const auto& [k, r] : memory.CarCustomizationData) {
        mix.CarCustomizationData[k] = std::make_shared<P::CarCustomization>(*r);
    }
    const auto ends = MessageEnds(bytes);
    // Decode overwrites the fields whose messages are whole and leaves the others as they were,
    // which gives the mix. With count 4 the input ends at ends[3]; count 0 is handled apart
    // because ends[-1] does not exist.
    EXPECT_EQ(PlayerProgressFile::Decode(bytes.substr(0, count == 0 ? 0 : ends[count - 1]), mix), count);
    return mix;
}

// Ends the test process when `body` has not returned within 20 seconds, so that a read that
// waits forever (a FIFO) fails the test instead of hanging the suite.
void Within20Seconds(const char* what, const std::function<void()>& body) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        // The predicate covers both a spurious wake-up and a body that finishes before this thread
        // starts to wait, when the notification has already gone by.
        if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            std::fprintf(stderr, "%s did not return\n", what);
            // _Exit ends the process without running destructors or exit handlers, as the thread
            // stuck in body can be neither joined nor unwound.
            std::_Exit(1);
        }
    });
    body();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_one();
    // The watchdog refers to m, cv and done on this stack, so it has to end before the function
    // returns.
    watchdog.join();
}

}  // namespace

using ProgressFile = ProfileTest;

TEST_F(ProgressFile, ReadsAndWritesThePlatformsFilesExactly) {
    for (const char* name : {"defaults", "two-cars"}) {
        SCOPED_TRACE(name);
        const std::string fixture = ProgressFixture((std::string(name) + ".bin").c_str());
        const Values expected = ProgressFixtureValues((std::string(name) + ".json").c_str());
        // Memory starts out different from the fixture in every field, so a field that Load
        // skipped would show up in the comparison.
        SetProfile(MemoryValues());
        WriteProgress(fixture);
        LogCapture log;
        P::Load();
        EXPECT_FALSE(log.Contains(kRetry));
        ExpectSameValues(ProfileNow(), expected);

        ASSERT_TRUE(P::Save());
        // Compares bytes, not decoded values: object ids, ordering and list capacities have to
        // come out the same as in the fixture too.
        EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), fixture);
    }
}

TEST_F(ProgressFile, FirstLoadWritesTheDefaultsAndReadsThemBack) {
    LogCapture log;
    // Nothing has been saved in this test's folder, so Load takes the path for an absent file.
    // That path is not a read error and must not log a retry.
    P::Load();
    EXPECT_FALSE(log.Contains(kRetry));
    EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), ProgressFixture("defaults.bin"));
    ExpectSameValues(ProfileNow(), Values{});
}

TEST_F(ProgressFile, SaveThenLoadKeepsEveryField) {
    Values v = ProgressFixtureValues("two-cars.json");
    // Two cars with empty lists share one empty array, as the platform writes them.
    for (int key : {4, 5}) {
        auto car = std::make_shared<P::CarCustomization>();
        car->BodyR = 0.3f;
        // Car 4 has an empty plate text and car 5 has none at all; the two must stay distinct
        // through a save and a load.
        car->PlateText = key == 4 ? std::optional<std::string>("") : std::nullopt;
        v.CarCustomizationData[key] = car;
    }
    v.CarCustomizationData[0]->OwnedTires = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // past a doubled capacity
    SetProfile(v);
    ASSERT_TRUE(P::Save());
    // Without this the final comparison would pass even if Load did nothing, since the profile
    // would still hold v.
    SetProfile(MemoryValues());
    LogCapture log;
    P::Load();
    EXPECT_FALSE(log.Contains(kRetry));
    ExpectSameValues(ProfileNow(), v);
}

TEST_F(ProgressFile, ACutFileKeepsWhatItHoldsAndIsRewrittenWithTheMix) {
    const std::string fixture = ProgressFixture("two-cars.bin");
    const Values fileValues = ProgressFixtureValues("two-cars.json");
    const auto ends = MessageEnds(fixture);
    ASSERT_EQ(ends.size(), 12u);
    struct Cut {
        size_t at;
        int whole;  // messages wholly before the cut
    };
    std::vector<Cut> cuts;
    // Thirteen cuts on message borders, from an empty file (k = 0) to the whole fixture (k = 12),
    // where no repair is expected.
    for (int k = 0; k <= 12; ++k) cuts.push_back({k == 0 ? 0 : ends[k - 1], k});
    // One cut inside the fifth message, the car map. Four messages are whole before it, and the
    // half-read map must leave no trace in the result.
    cuts.push_back({(ends[3] + ends[4]) / 2, 4});

    for (const Cut& c : cuts) {
        SCOPED_TRACE(testing::Message() << "cut at " << c.at << " after " << c.whole << " messages");
        SetProfile(MemoryValues());
        // With a backup present Load would restore that instead of mixing, so whatever an earlier
        // round left is removed. Removing a file that does not exist is no error.
        std::filesystem::remove(P::BackupPath());
        WriteProgress(fixture.substr(0, c.at));
        LogCapture log;
        P::Load();
        const Values expected = Mix(fileValues, MemoryValues(), c.whole);
        ExpectSameValues(ProfileNow(), expected);
        EXPECT_EQ(log.Count(kRetry), c.whole < 12 ? 1 : 0);
        // The repair also writes the mix to disk, so the file can be decoded in full afterwards.
        ExpectSameValues(FileValues(P::FilePath()), expected);
    }
}

TEST_F(ProgressFile, AWrongTypeOrTrailingBytes) {
    const std::string fixture = ProgressFixture("two-cars.bin");
    const auto ends = MessageEnds(fixture);
    std::string single;
    engine::nrbf::Writer(single).BoxedSingleMessage(3.0f);

    SetProfile(MemoryValues());
    // A well-formed float message stands where the first field is expected, followed by the
    // fixture's other eleven messages. Decoding stops at the first mismatch, so even the intact
    // fields after it are not taken and memory wins throughout.
    WriteProgress(single + fixture.substr(ends[0]));
    {
        LogCapture log;
        P::Load();
        EXPECT_TRUE(log.Contains(engine::LogType::Error, kRetry));
    }
    ExpectSameValues(ProfileNow(), MemoryValues());
    ExpectSameValues(FileValues(P::FilePath()), MemoryValues());

    // Bytes after the twelfth message do not make the read fail, and the next Save drops them
    // because it writes the file anew.
    WriteProgress(fixture + "trailing bytes");
    {
        LogCapture log;
        P::Load();
        EXPECT_FALSE(log.Contains(kRetry));
    }
    ExpectSameValues(ProfileNow(), ProgressFixtureValues("two-cars.json"));
    P::Save();
    EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), fixture);
}

TEST_F(ProgressFile, AReadErrorTakesTheBackupBeforeTheValuesInMemory) {
    const Values saved = ProgressFixtureValues("two-cars.json");
    SetProfile(saved);
    P::Save();
    // Makes the two saves differ, so the checks below can tell a restore from the backup (without
    // the 10 coins) from the newer main file.
    P::PlayerCoins += 10;
    P::Save();  // the first file becomes the backup
    ExpectSameValues(FileValues(P::BackupPath()), saved);

    const std::string good = engine::ReadFile(P::FilePath()).value_or("");
    // Half the file still begins with whole messages, but with a backup at hand none of them may
    // be mixed in: the result has to equal the backup entirely.
    WriteProgress(good.substr(0, good.size() / 2));
    SetProfile(MemoryValues());
    LogCapture log;
    P::Load();
    EXPECT_EQ(log.Count(kRetry), 1);
    ExpectSameValues(ProfileNow(), saved);
    ExpectSameValues(FileValues(P::FilePath()), saved);
    ExpectSameValues(FileValues(P::BackupPath()), saved);  // a broken file never replaces it
}

TEST_F(ProgressFile, OnlyAFileTheProfileWroteOrReadWholeBecomesTheBackup) {
    // A file read whole at start is backed up by the first save.
    const std::string fixture = ProgressFixture("two-cars.bin");
    WriteProgress(fixture);
    P::Load();
    // Changes the profile so that the new main file differs from the fixture, which must now be
    // found in the backup.
    P::PlayerCoins += 1;
    ASSERT_TRUE(P::Save());
    EXPECT_EQ(engine::ReadFile(P::BackupPath()).value_or(""), fixture);

    // A file put in its place since (here a damaged one) is not.
    const std::string saved = engine::ReadFile(P::FilePath()).value_or("");
    WriteProgress(saved.substr(0, saved.size() / 2));
    // This save succeeds and replaces the damaged main file, but leaves the backup as it was.
    ASSERT_TRUE(P::Save());
    EXPECT_EQ(engine::ReadFile(P::BackupPath()).value_or(""), fixture);

    // The file that save wrote is, by the save after it.
    ASSERT_TRUE(P::Save());
    // The profile has not changed since saved was read, so the save in between wrote those same
    // bytes and they now move to the backup.
    EXPECT_EQ(engine::ReadFile(P::BackupPath()).value_or(""), saved);
}

TEST_F(ProgressFile, ALostMainFileIsRestoredFromTheBackup) {
    const Values saved = ProgressFixtureValues("two-cars.json");
    SetProfile(saved);
    P::Save();
    P::Save();  // the first file becomes the backup
    std::filesystem::remove(P::FilePath());

    SetProfile(MemoryValues());
    LogCapture log;
    P::Load();
    // A missing main file with a backup present is reported by its own message rather than as a
    // read error.
    EXPECT_TRUE(log.Contains("restored from its backup"));
    EXPECT_FALSE(log.Contains(kRetry));
    ExpectSameValues(ProfileNow(), saved);
    ExpectSameValues(FileValues(P::FilePath()), saved);
    P::Save();
    ExpectSameValues(FileValues(P::BackupPath()), saved);
}

TEST_F(ProgressFile, OnlyARegularFileOfAProfilesSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a file beyond the size cap",
         [](const std::string& path) {
             WriteProgress(ProgressFixture("two-cars.bin"));
             // Growing a valid file pads it with zero bytes to one byte past the limit. Trailing
             // bytes alone are accepted, as an earlier test shows, so it is the size that must
             // cause the refusal.
             ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(PlayerProgressFile::kMaxBytes + 1)), 0);
         }},
    };
    const Values saved = ProgressFixtureValues("two-cars.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfile(saved);
        // The first save writes the main file and the second turns it into the backup, which is
        // what Load has to fall back on.
        P::Save();
        P::Save();
        // mkfifo and create_symlink both fail when the path exists, so the main file has to go
        // first.
        std::filesystem::remove(P::FilePath());
        c.make(P::FilePath());

        SetProfile(MemoryValues());
        LogCapture log;
        Within20Seconds(c.name, [] { P::Load(); });
        EXPECT_EQ(log.Count(kRetry), 1);
        ExpectSameValues(ProfileNow(), saved);
        // symlink_status does not follow links, so a link left in place would fail here even if it
        // led to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(P::FilePath())));
        ExpectSameValues(FileValues(P::FilePath()), saved);
    }
}

TEST_F(ProgressFile, ASaveCutShortLeavesThePreviousProgress) {
    const Values before = ProgressFixtureValues("two-cars.json");
    SetProfile(before);
    ASSERT_TRUE(P::Save());
    const std::string good = engine::ReadFile(P::FilePath()).value_or("");
    const auto ends = MessageEnds(good);

    // The write breaks before the first byte, seven bytes before the end of the car map's message,
    // and one byte short of the full file.
    for (size_t cut : {size_t{0}, ends[4] - 7, good.size() - 1}) {
        SCOPED_TRACE(cut);
        // Memory is made to differ from the file, so the Load below proves that the old progress
        // can still be read back.
        P::PlayerCoins = 1;
        P::CarCustomizationData.clear();
        engine::FailNextAtomicWriteAfter(static_cast<long>(cut));
        LogCapture log;
        EXPECT_FALSE(P::Save());
        EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), good);
        P::Load();
        EXPECT_FALSE(log.Contains(kRetry));
        ExpectSameValues(ProfileNow(), before);
    }
}

// Saves on a full disk, with the file read again between them (a car created, a new start): each
// save backs up the main file first, which after the first failure is already the backup. Nothing
// but the two files is left in the folder, both the last good save.
TEST_F(ProgressFile, SavesOnAFullDiskLeaveOnlyTheLastGoodFileAndItsBackup) {
    SetProfile(ProgressFixtureValues("two-cars.json"));
    ASSERT_TRUE(P::Save());
    const std::string good = engine::ReadFile(P::FilePath()).value_or("");
    engine::SimulateFullDisk(true);
    for (int i = 0; i < 3; ++i) {
        P::PlayerCoins += 1;
        EXPECT_FALSE(P::Save()) << i;
        // Reads the last good file again, which undoes the coin just added.
        P::Load();
    }
    engine::SimulateFullDisk(false);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PlayerProgress.bin", "PlayerProgress.bin.bak"}));
    EXPECT_EQ(engine::ReadFile(P::FilePath()).value_or(""), good);
    EXPECT_EQ(engine::ReadFile(P::BackupPath()).value_or(""), good);
}

TEST_F(ProgressFile, LoadUpdatesHeldRecordsInPlace) {
    SetProfile(ProgressFixtureValues("two-cars.json"));
    P::Save();
    // Stands for code that keeps a record across a Load. Car 1 is changed, car 6 is added and car
    // 0 is erased in memory, so one Load has to update, drop and recreate records.
    auto held = P::CarCustomizationData.at(1);
    auto dropped = std::make_shared<P::CarCustomization>();
    P::CarCustomizationData[6] = dropped;
    held->PlateText = "CHANGED";
    held->OwnedSpoilers.push_back(4);
    P::CarCustomizationData.erase(0);

    P::Load();
    // Compares the pointers, not the contents: the map must still hold the very same record. If
    // Load put a new one there, later changes through held would be missing from the next Save.
    EXPECT_EQ(P::CarCustomizationData.at(1), held);
    EXPECT_EQ(held->PlateText, "QM1");
    EXPECT_EQ(held->OwnedSpoilers, std::vector<int>{0});
    EXPECT_EQ(P::CarCustomizationData.count(6), 0u);
    ASSERT_EQ(P::CarCustomizationData.count(0), 1u);

    // The holder's next change is the one that is saved.
    held->LastSpoiler = 3;
    P::Save();
    P::Load();
    EXPECT_EQ(FileValues(P::FilePath()).CarCustomizationData.at(1)->LastSpoiler, 3);
}

TEST_F(ProgressFile, RepairGivesUpWhenTheFileCannotBeWritten) {
    std::filesystem::create_directories(P::FilePath());  // unreadable, and nothing renames over it
    SetProfile(MemoryValues());
    LogCapture log;
    P::Load();
    // The number of attempts is bounded: at least one retry is logged and at most four, and then
    // Load returns with memory unchanged.
    EXPECT_GE(log.Count(kRetry), 1);
    EXPECT_LE(log.Count(kRetry), 4);
    EXPECT_TRUE(log.Contains("could not be repaired"));
    ExpectSameValues(ProfileNow(), MemoryValues());
}

TEST(ProgressFileFormat, AnUnexpectedShapeOfTheCarMapIsAReadError) {
    const std::string fixture = ProgressFixture("two-cars.bin");
    // Finds a match of what, counting from 0, keeps its first offset bytes and replaces the rest
    // with with. For secondPair, 13 bytes long, offset 9 swaps the last four bytes, so the pair's
    // key 1 becomes 0 and repeats the first key.
    auto replaced = [&](const std::string& what, size_t occurrence, size_t offset, const std::string& with) {
        size_t at = fixture.find(what);
        while (at != std::string::npos && occurrence-- > 0) at = fixture.find(what, at + 1);
        EXPECT_NE(at, std::string::npos) << "pattern not in the fixture";
        // An empty result makes Decode return 0 instead of 4, so a pattern that is gone from the
        // fixture fails its case rather than passing unnoticed.
        if (at == std::string::npos) return std::string();
        std::string out = fixture;
        out.replace(at + offset, what.size() - offset, with);
        return out;
    };
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length; built from a plain char pointer, the string
    // would end at its first zero byte.
    const std::string dictValues = "\x02\0\0\0\x09\x02\0\0\0\x03\0\0\0"s;
    const std::string secondPair = "\x01\xf9\xff\xff\xff\xfc\xff\xff\xff\x01\0\0\0"s;
    const std::string firstList = "\x09\x0e\0\0\0\x02\0\0\0"s;
    const std::string plate = "\x06\x0d\0\0\0\x03QM1"s;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a renamed car member", replaced("TintB", 0, 0, "TintX")},
        {"the car class in another library", replaced("\x0c\x05\0\0\0\x40Q"s, 0, 6, "X")},
        {"another key comparer", replaced("GenericEqualityComparer", 1, 0, "GenericEqualityComparex")},
        {"pairs without buckets", replaced(dictValues, 0, 9, "\0\0\0\0"s)},
        {"a key twice", replaced(secondPair, 0, 9, "\0\0\0\0"s)},
        {"a list longer than its items", replaced(firstList, 0, 5, "\x05\0\0\0"s)},
        {"a plate text that is a list", replaced(plate, 0, 0, "\x09\x09\0\0\0"s)},
    };
    for (const Case& c : cases) {
        Values v;
        std::string error;
        // The car map is the fifth message, so 4 means that the fields before it were read and the
        // map was refused. The map must stay empty even where its first pair was valid, as in the
        // case of the repeated key.
        EXPECT_EQ(PlayerProgressFile::Decode(c.bytes, v, &error), 4) << c.name << ": " << error;
        EXPECT_TRUE(v.CarCustomizationData.empty()) << c.name;
    }
}
