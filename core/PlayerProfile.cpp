#include "core/PlayerProfile.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "core/PlayerProgressFile.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"

namespace {

// Rounds of read-and-repair before Load gives up and keeps the values in memory; enough for a
// missing file, a restore from the backup and one rewrite, with one round to spare.
constexpr int kLoadRounds = 4;

// The version of the progress file that this process last wrote or read back whole. Only that
// version may become the backup, so a damaged file never pushes out the last good one; the
// stamp tells when something else has replaced the file since.
struct GoodFile {
    std::string path;
    engine::FileStamp stamp;
};
std::optional<GoodFile> g_goodFile;

void RememberGoodFile(const std::string& path, const std::optional<engine::FileStamp>& stamp) {
    if (stamp) {
        g_goodFile = GoodFile{path, *stamp};
    } else {
        g_goodFile.reset();
    }
}

// The Change under way: how deep it is nested, and what waits for its write.
struct OpenChange {
    int depth = 0;
    std::vector<std::function<void()>> whenSaved;
};
OpenChange g_change;

bool IsKnownGood(const std::string& path) {
    return g_goodFile && g_goodFile->path == path && engine::StampOf(path) == g_goodFile->stamp;
}

PlayerProgressFile::Values Capture() {
    PlayerProgressFile::Values v;
    ForEachProgressField([&](const auto& field) { v.*field.value = *field.profile; });
    return v;
}

// The fields as they are now, each car record a copy of its own.
PlayerProgressFile::Values Snapshot() {
    PlayerProgressFile::Values v = Capture();
    for (auto& entry : v.CarCustomizationData)
        if (entry.second) entry.second = std::make_shared<PlayerProfile::CarCustomization>(*entry.second);
    return v;
}

// Records that a car component may hold keep their identity: same index, same object.
void MergeCars(PlayerProfile::CarMap& live, const PlayerProfile::CarMap& loaded) {
    for (auto it = live.begin(); it != live.end();) {
        it = loaded.count(it->first) ? std::next(it) : live.erase(it);
    }
    for (const auto& [key, record] : loaded) {
        auto& slot = live[key];
        if (!record) {
            slot = nullptr;
        } else if (slot) {
            *slot = *record;
        } else {
            slot = std::make_shared<PlayerProfile::CarCustomization>(*record);
        }
    }
}

// Stores the first `count` fields, in file order.
void Apply(const PlayerProgressFile::Values& v, int count) {
    ForEachProgressField([&](const auto& field) {
        if (field.order > count) return false;
        if constexpr (kRecordOf<decltype(field)> == ProgressRecord::CarDictionary) {
            MergeCars(*field.profile, v.*field.value);
        } else {
            *field.profile = v.*field.value;
        }
        return true;
    });
}

bool ReadsCleanly(const std::string& path, PlayerProgressFile::Values& out) {
    auto bytes = engine::ReadRegularFile(path, PlayerProgressFile::kMaxBytes);
    return bytes && PlayerProgressFile::Decode(*bytes, out) == PlayerProgressFile::kMessages;
}

bool RestoreFromBackup() {
    PlayerProgressFile::Values backup;
    if (!ReadsCleanly(PlayerProfile::BackupPath(), backup)) return false;
    Apply(backup, PlayerProgressFile::kMessages);
    engine::Debug::Log("Player save file restored from its backup");
    PlayerProfile::Save();
    return true;
}

}  // namespace

std::string PlayerProfile::FilePath() { return engine::Application::persistentDataPath() + "/PlayerProgress.bin"; }

std::string PlayerProfile::BackupPath() { return FilePath() + ".bak"; }

bool PlayerProfile::Save() {
    if (g_change.depth > 0) return true;
    const std::string path = FilePath();
    const std::string bytes = PlayerProgressFile::Encode(Capture());
    if (IsKnownGood(path)) engine::BackUpFile(path, BackupPath());
    if (!engine::WriteFileAtomically(path, bytes)) {
        engine::Debug::LogError("Could not write the player save file");
        return false;
    }
    RememberGoodFile(path, engine::StampOf(path));
    return true;
}

void PlayerProfile::Load() {
    if (g_change.depth > 0) return;
    const std::string path = FilePath();
    for (int round = 0; round < kLoadRounds; ++round) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            // A lost main file must not let the defaults push out a good backup.
            if (!RestoreFromBackup()) Save();
            continue;
        }
        // Only the fields before a failing message are stored; the rest keep what memory holds.
        PlayerProgressFile::Values values;
        engine::FileStamp stamp;
        const int stored = [&] {
            auto bytes = engine::ReadRegularFile(path, PlayerProgressFile::kMaxBytes, &stamp);
            return bytes ? PlayerProgressFile::Decode(*bytes, values) : 0;
        }();
        Apply(values, stored);
        if (stored == PlayerProgressFile::kMessages) {
            RememberGoodFile(path, stamp);
            return;
        }
        g_goodFile.reset();
        engine::Debug::LogError("Something wrong with Player save file, retrying..");
        if (!RestoreFromBackup()) Save();
    }
    engine::Debug::LogError("Player save file could not be repaired; keeping the progress in memory");
}

bool PlayerProfile::Change(const std::function<void()>& change) {
    if (g_change.depth > 0) {
        change();
        return true;
    }
    const PlayerProgressFile::Values before = Snapshot();
    struct Depth {
        Depth() { ++g_change.depth; }
        ~Depth() { --g_change.depth; }
    };
    {
        Depth open;
        change();
    }
    std::vector<std::function<void()>> waiting = std::move(g_change.whenSaved);
    g_change.whenSaved.clear();
    if (!Save()) {
        Apply(before, PlayerProgressFile::kMessages);
        engine::Debug::LogWarning("The progress that could not be saved was taken back");
        return false;
    }
    for (const auto& action : waiting) action();
    return true;
}

void PlayerProfile::WhenSaved(std::function<void()> action) {
    if (!action) return;
    if (g_change.depth > 0) {
        g_change.whenSaved.push_back(std::move(action));
    } else {
        action();
    }
}

bool PlayerProfile::AddCoins(int coins) {
    return Change([coins] {
        // Saturates: a balance never wraps past the int range, and never drops below 0.
        const long long sum = static_cast<long long>(PlayerCoins) + coins;
        PlayerCoins = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    });
}

bool PlayerProfile::AddEXP(int exp) {
    return Change([exp] {
        Exp += exp;
        if (Exp > 1000) {
            Exp -= 1000;
            LevelUp();
        }
    });
}

bool PlayerProfile::LevelUp() {
    return Change([] {
        engine::Debug::Log("RANK UP !");
        Level += 1;
        WhenSaved(RankUpHook);
    });
}

bool PlayerProfile::SuccessPark() {
    return Change([] {
        engine::Debug::Log("SUCCESS PARK");
        SuccessParks += 1;
    });
}

bool PlayerProfile::FailedPark() {
    return Change([] { FaildParks += 1; });
}

bool PlayerProfile::LevelCompleted() {
    return Change([] {
        CompletedLevels += 1;
        const size_t levels = LevelCountSource ? LevelCountSource() : 0;
        // An empty or missing catalogue gives no share: 0, never a division by zero in the save.
        GameProgress = levels == 0 ? 0.0f : static_cast<float>(CompletedLevelsTotal) / static_cast<float>(levels);
    });
}

bool PlayerProfile::SumParkPercent(float value) {
    return Change([value] { ParkPercent = ParkPercent == 0.0f ? value : (ParkPercent + value) * 0.5f; });
}

float PlayerProfile::EstimateTotalProgress() { return GameProgress * 100.0f; }

float PlayerProfile::GetCurrentEXP() { return static_cast<float>(Exp); }

int PlayerProfile::GetFailedParks() { return FaildParks; }

int PlayerProfile::GetSuccessParks() { return SuccessParks; }

int PlayerProfile::GetLevel() { return Level; }

float PlayerProfile::GetParkAccuracy() { return ParkPercent; }

bool PlayerProfile::IsCarOwned(int id) { return CarCustomizationData.count(id) != 0; }

void PlayerProfile::SetShowAds(bool value) { ShowAds = value; }
