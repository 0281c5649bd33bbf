#pragma once
// Every preference key of the game with its type and its value when absent. Scene hand-over
// travels through these keys, never through objects; read and write them only through this table.
#include <string>

#include "engine/prefs/PlayerPrefs.hpp"

namespace PrefKeys {

struct IntKey {
    const char* name;
    int whenAbsent;
    int Get() const { return engine::PlayerPrefs::GetInt(name, whenAbsent); }
    /// Read with a default of the caller's own (some readers differ from the table's).
    int Get(int def) const { return engine::PlayerPrefs::GetInt(name, def); }
    /// Read into lo..hi, for a reader that counts, adds or indexes with it (one warning when outside).
    int GetInRange(int lo, int hi) const { return engine::PlayerPrefs::GetIntInRange(name, whenAbsent, lo, hi); }
    void Set(int v) const { engine::PlayerPrefs::SetInt(name, v); }
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

struct FloatKey {
    const char* name;
    float whenAbsent;
    float Get() const { return engine::PlayerPrefs::GetFloat(name, whenAbsent); }
    void Set(float v) const { engine::PlayerPrefs::SetFloat(name, v); }
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

struct StringKey {
    const char* name;
    const char* whenAbsent;
    std::string Get() const { return engine::PlayerPrefs::GetString(name, whenAbsent); }
    std::string Get(const std::string& def) const { return engine::PlayerPrefs::GetString(name, def); }
    void Set(const std::string& v) const { engine::PlayerPrefs::SetString(name, v); }
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

/// A key that holds int 1 and is only ever tested for presence.
struct PresenceKey {
    const char* name;
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Set() const { engine::PlayerPrefs::SetInt(name, 1); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

/// An int key per level: the prefix followed by the level id in decimal.
struct LevelIntKey {
    const char* prefix;
    int whenAbsent;
    std::string Name(int levelId) const { return prefix + std::to_string(levelId); }
    int Get(int levelId) const { return engine::PlayerPrefs::GetInt(Name(levelId), whenAbsent); }
    void Set(int levelId, int v) const { engine::PlayerPrefs::SetInt(Name(levelId), v); }
    bool Has(int levelId) const { return engine::PlayerPrefs::HasKey(Name(levelId)); }
    void Delete(int levelId) const { engine::PlayerPrefs::DeleteKey(Name(levelId)); }
};

// Scene hand-over.
inline constexpr StringKey NextScene{"NextScene", ""};    ///< absent: the loader opens the garage
inline constexpr PresenceKey IsOffline{"IsOffline"};      ///< a single-player drive
inline constexpr IntKey IsTestCar{"IsTestCar", 0};        ///< car index of a test drive; absent: no test drive
inline constexpr IntKey FreeRideMode{"FreeRideMode", 0};  ///< online room mode: 1 free ride, 0 parking duel
inline constexpr IntKey currentLevel{"currentLevel", 0};  ///< level id being played (0-based)
inline constexpr IntKey LastSelectedCar{"LastSelectedCar", 0};
inline constexpr StringKey map{"map", ""};  ///< scene of the online map chosen for a room
inline constexpr IntKey MapId{"MapId", 0};

// Progress and settings.
inline constexpr IntKey LastCurrentLevel{"LastCurrentLevel", 0};  ///< one past the highest level id finished
inline constexpr LevelIntKey PassedLevel{"PassedLevel_", 0};
inline constexpr LevelIntKey StarsLevel{"StarsLevel_", 0};
inline constexpr StringKey PlayerName{"PlayerName", ""};  ///< the networked player reads it with "TEST"
inline constexpr StringKey CountryName{"CountryName", "us"};
inline constexpr PresenceKey first{"first"};  ///< the first-launch set-up has run
inline constexpr IntKey Gradual{"Gradual", 1};
inline constexpr IntKey ArrowsButtons{"ArrowsButtons", 1};
inline constexpr IntKey DRIFT{"DRIFT", 1};
inline constexpr FloatKey volume{"volume", 1.f};  ///< written by the volume setting, applied at start

// Stored flags the game reads and never writes.
inline constexpr IntKey consent{"consent", 0};  ///< 1 asks for non-personalised ads
inline constexpr IntKey MaxCollisions{"MaxCollisions", 3};
inline constexpr PresenceKey XpMultiplier{"XpMultiplier"};  ///< present: a finished level's XP is doubled
inline constexpr IntKey DriverSkin{"DriverSkin", 0};
inline constexpr PresenceKey TrafficCars{"TrafficCars"};  ///< only ever deleted

}  // namespace PrefKeys
