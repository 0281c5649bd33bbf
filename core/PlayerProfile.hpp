#pragma once
// The player's whole progress in class-wide fields, written whole to the progress file on every
// change and read back from it when the garage or a car is created.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayerProfile {
public:
    /// One owned car's customisation.
    class CarCustomization {
    public:
        int TiresID = 0;
        float BodyR = 0.0f;
        float BodyG = 0.0f;
        float BodyB = 0.0f;
        float Smooth = 0.0f;
        float Metallic = 0.0f;
        std::vector<int> OwnedTires;
        int LastTires = 0;
        int LastSpoiler = 0;
        int engine = 0;
        int brake = 0;
        std::vector<int> OwnedSpoilers;
        int PlateType = 0;
        float RimR = 0.0f;
        float RimG = 0.0f;
        float RimB = 0.0f;
        std::optional<std::string> PlateText;
        float TintR = 0.0f;
        float TintG = 0.0f;
        float TintB = 0.0f;

        bool operator==(const CarCustomization&) const = default;
    };

    /// Owned cars by car index. Records are shared so that a car component can keep the record
    /// of its car: `Load` updates an existing record in place (same object for the same index),
    /// adds new ones and erases those the file no longer has; it never swaps a kept record.
    using CarMap = std::map<int, std::shared_ptr<CarCustomization>>;

    inline static int CompletedLevels = 0;
    inline static int PlayerCoins = 0;
    inline static float GameProgress = 0.0f;
    inline static int LastTires = 0;
    inline static CarMap CarCustomizationData;
    inline static int Exp = 0;
    inline static int Level = 1;
    inline static float ParkPercent = 0.0f;
    inline static int SuccessParks = 0;
    inline static int FaildParks = 0;
    inline static int CompletedLevelsTotal = 0;
    inline static bool ShowAds = true;

    /// Shows the rank-up screen; LevelUp calls it once the new rank is saved. The level HUD sets
    /// it when it starts; while it is empty a rank-up shows nothing.
    inline static std::function<void()> RankUpHook;
    /// The number of levels in the catalogue, which LevelCompleted divides by. The level
    /// catalogue sets it when it starts; while it is empty there are no levels.
    inline static std::function<size_t()> LevelCountSource;

    /// What the player is shown when a purchase or a reward could not be saved and was taken back.
    static constexpr const char* kNotSavedNotice = "COULD NOT SAVE - TRY AGAIN";

    /// Writes all twelve fields to the progress file (crash-safe: the previous file stays whole
    /// until the new one replaces it, and a previous good file is kept as the backup).
    /// False, with an error logged, when the file could not be written. Inside a Change it only
    /// returns true: the Change writes.
    static bool Save();
    /// Reads the progress file into the fields; creates it when missing, and on a read error
    /// restores it from the backup, else rewrites it from the values in memory. Nothing inside a
    /// Change, whose values are newer than the file's.
    static void Load();

    /// Runs `change` as one change of the profile: its saves are held back and the profile is
    /// written once at its end. True when written. When the write fails, every field takes back
    /// what it held before (a car record in place, so that a car holding it sees the old values),
    /// the file keeps the last saved progress, and false is returned. A Change inside another
    /// joins it: the outermost one writes or takes everything back. `change` must not spawn a
    /// car (a car's creation reads the file).
    static bool Change(const std::function<void()>& change);
    /// Runs `action` once the Change under way is written (at once outside one); never when it is
    /// taken back.
    static void WhenSaved(std::function<void()> action);

    // The changing operations below are each one Change: false when it could not be saved and
    // was taken back.
    /// Adds to the balance, saturating at 0 and at the largest int; then saves.
    static bool AddCoins(int coins);
    /// Adds XP; above 1000 ranks up once and keeps the rest.
    static bool AddEXP(int exp);
    /// One rank more; the rank-up screen shows once it is saved.
    static bool LevelUp();
    static bool SuccessPark();
    static bool FailedPark();
    static bool LevelCompleted();
    /// Running average of the park accuracy (percent); the first park replaces a 0.
    static bool SumParkPercent(float value);
    static float EstimateTotalProgress();
    static float GetCurrentEXP();
    static int GetFailedParks();
    static int GetSuccessParks();
    static int GetLevel();
    static float GetParkAccuracy();
    static bool IsCarOwned(int id);
    static void SetShowAds(bool value);

    /// The progress file in the data folder, and the backup of the previous good one beside it.
    static std::string FilePath();
    static std::string BackupPath();
};
