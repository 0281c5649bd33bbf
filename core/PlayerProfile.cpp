#include "core/PlayerProfile.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/PlayerProgressFile.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "levels/CanvasManager.hpp"
#include "levels/LevelScript.hpp"

namespace {

// Rounds of read-and-repair before Load gives up and keeps the values in memory; enough for a
// missing file, a restore from the backup and one rewrite, with one round to spare.
constexpr int kLoadRounds = 4;

PlayerProgressFile::Values Capture() {
    using P = PlayerProfile;
    return {P::CompletedLevels, P::PlayerCoins, P::GameProgress, P::LastTires,
            P::CarCustomizationData, P::Exp, P::Level, P::ParkPercent, P::SuccessParks,
            P::FaildParks, P::CompletedLevelsTotal, P::ShowAds};
}

// Records that a car component may hold keep their identity: same index, same object.
void MergeCars(const PlayerProfile::CarMap& loaded) {
    auto& live = PlayerProfile::CarCustomizationData;
    for (auto it = live.begin(); it != live.end();) {
        it = loaded.count(it->first) ? std::next(it) : live.erase(it);
    }
    for (const auto& [key, record] : loaded) {
        auto& slot = live[key];
        if (slot) {
            *slot = *record;
        } else {
            slot = std::make_shared<PlayerProfile::CarCustomization>(*record);
        }
    }
}

// Stores the first `count` fields, in file order.
void Apply(const PlayerProgressFile::Values& v, int count) {
    using P = PlayerProfile;
    int i = 0;
    if (i++ < count) P::CompletedLevels = v.CompletedLevels;
    if (i++ < count) P::PlayerCoins = v.PlayerCoins;
    if (i++ < count) P::GameProgress = v.GameProgress;
    if (i++ < count) P::LastTires = v.LastTires;
    if (i++ < count) MergeCars(v.CarCustomizationData);
    if (i++ < count) P::Exp = v.Exp;
    if (i++ < count) P::Level = v.Level;
    if (i++ < count) P::ParkPercent = v.ParkPercent;
    if (i++ < count) P::SuccessParks = v.SuccessParks;
    if (i++ < count) P::FaildParks = v.FaildParks;
    if (i++ < count) P::CompletedLevelsTotal = v.CompletedLevelsTotal;
    if (i++ < count) P::ShowAds = v.ShowAds;
}

std::optional<std::string> ReadProgress(const std::string& path) {
    return engine::ReadRegularFile(path, PlayerProgressFile::kMaxBytes);
}

bool ReadsCleanly(const std::string& path, PlayerProgressFile::Values& out) {
    auto bytes = ReadProgress(path);
    return bytes && PlayerProgressFile::Decode(*bytes, out) == PlayerProgressFile::kMessages;
}

// The backup is only ever replaced by a file that reads cleanly, so a damaged file never
// pushes out the last good one.
void KeepBackup() {
    PlayerProgressFile::Values scratch;
    if (ReadsCleanly(PlayerProfile::FilePath(), scratch)) {
        engine::BackUpFile(PlayerProfile::FilePath(), PlayerProfile::BackupPath());
    }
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
    const std::string bytes = PlayerProgressFile::Encode(Capture());
    KeepBackup();
    if (!engine::WriteFileAtomically(FilePath(), bytes)) {
        engine::Debug::LogError("Could not write the player save file");
        return false;
    }
    return true;
}

void PlayerProfile::Load() {
    const std::string path = FilePath();
    for (int round = 0; round < kLoadRounds; ++round) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            // A lost main file must not let the defaults push out a good backup.
            if (!RestoreFromBackup()) Save();
            continue;
        }
        PlayerProgressFile::Values values = Capture();
        const int stored = [&] {
            auto bytes = ReadProgress(path);
            return bytes ? PlayerProgressFile::Decode(*bytes, values) : 0;
        }();
        Apply(values, stored);
        if (stored == PlayerProgressFile::kMessages) return;
        engine::Debug::LogError("Something wrong with Player save file, retrying..");
        if (!RestoreFromBackup()) Save();
    }
    engine::Debug::LogError("Player save file could not be repaired; keeping the progress in memory");
}

void PlayerProfile::AddCoins(int coins) {
    // Saturates: a balance never wraps past the int range, and never drops below 0.
    const long long sum = static_cast<long long>(PlayerCoins) + coins;
    PlayerCoins = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    Save();
}

void PlayerProfile::AddEXP(int exp) {
    Exp += exp;
    if (Exp > 1000) {
        Exp -= 1000;
        LevelUp();
    }
    Save();
}

void PlayerProfile::LevelUp() {
    engine::Debug::Log("RANK UP !");
    Level += 1;
    Save();
    if (CanvasManager* hud = CanvasManager::instance.get()) hud->OnLevelUp();
}

void PlayerProfile::SuccessPark() {
    engine::Debug::Log("SUCCESS PARK");
    SuccessParks += 1;
    Save();
}

void PlayerProfile::FailedPark() {
    FaildParks += 1;
    Save();
}

void PlayerProfile::LevelCompleted() {
    CompletedLevels += 1;
    const LevelScript* catalogue = LevelScript::Instance();
    const size_t levels = catalogue ? catalogue->levels.size() : 0;
    // An empty or missing catalogue gives no share: 0, never a division by zero in the save.
    GameProgress = levels == 0 ? 0.0f : static_cast<float>(CompletedLevelsTotal) / static_cast<float>(levels);
    Save();
}

void PlayerProfile::SumParkPercent(float value) {
    ParkPercent = ParkPercent == 0.0f ? value : (ParkPercent + value) * 0.5f;
    Save();
}

float PlayerProfile::EstimateTotalProgress() { return GameProgress * 100.0f; }

float PlayerProfile::GetCurrentEXP() { return static_cast<float>(Exp); }

int PlayerProfile::GetFailedParks() { return FaildParks; }

int PlayerProfile::GetSuccessParks() { return SuccessParks; }

int PlayerProfile::GetLevel() { return Level; }

float PlayerProfile::GetParkAccuracy() { return ParkPercent; }

bool PlayerProfile::IsCarOwned(int id) { return CarCustomizationData.count(id) != 0; }

void PlayerProfile::SetShowAds(bool value) { ShowAds = value; }
