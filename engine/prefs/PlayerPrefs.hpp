#pragma once
// The preference store: ints, floats and strings by key, kept across runs.
//
// File: "prefs.json" in Application::persistentDataPath(), one JSON object whose members name
// the type with the value, so that an int stays an int and a float a float:
//     {"LastSelectedCar":{"i":3},"volume":{"f":0.5},"PlayerName":{"s":"ANNA"}}
// (non-finite floats are written as the strings "NaN", "Infinity", "-Infinity").
// Every change rewrites the file atomically, so a crash leaves the old or the new file, never a
// mix. A file that cannot be read or parsed is logged, moved aside to "prefs.json.corrupt", and the
// store starts empty. The store follows the data folder: when the folder changes, the next call
// reads the new folder's file.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    /// The int stored under key; defaultValue when absent or stored as another type.
    static int GetInt(const std::string& key, int defaultValue = 0);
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
