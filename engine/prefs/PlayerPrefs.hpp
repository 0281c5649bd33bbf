#pragma once
// The preference store: ints, floats and strings by key, kept across runs.
//
// File: "prefs.json" in Application::persistentDataPath(), one JSON object whose members name
// the type with the value, so that an int stays an int and a float a float:
//     {"LastSelectedCar":{"i":3},"volume":{"f":0.5},"PlayerName":{"s":"ANNA"}}
// (non-finite floats are written as the strings "NaN", "Infinity", "-Infinity").
// Every change rewrites the file atomically, so a crash leaves the old or the new file, never a
// mix. A file that cannot be read or is not JSON is logged, moved aside to "prefs.json.corrupt", and
// the store starts empty. An entry that does not read is dropped alone, with a warning naming its
// key; the file as it was is then copied to "prefs.json.corrupt" and rewritten with the good
// entries. The store follows the data folder: when the folder changes, the next call reads the new
// folder's file.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    /// The int stored under key; defaultValue when absent or stored as another type (which is
    /// logged once by key, as the odd values below are, until the key is set again).
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// As GetInt, brought into lo..hi; a stored value outside it is logged once by key.
    static int GetIntInRange(const std::string& key, int defaultValue, int lo, int hi);
    /// The float stored under key; defaultValue when absent or stored as another type.
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    /// The string stored under key; defaultValue when absent or stored as another type.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// Stores value under key (replacing a value of any type) and writes the file.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    /// True when key holds a value of any type.
    static bool HasKey(const std::string& key);
    /// Removes key and writes the file.
    static void DeleteKey(const std::string& key);
    /// Removes every key and writes the file.
    static void DeleteAll();
    /// Changes are written as they are made; this only retries a write that failed.
    static void Save();
    /// Forgets what is in memory and reads the file of the current data folder, as a restart would.
    static void Load();
};

}  // namespace engine
