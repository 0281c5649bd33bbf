/*
 * Keeps int, float and string preferences in one in-memory map and mirrors it to a JSON file. The
 * accessors go through Current(), which loads the file on first use and again when its path has
 * changed. Reads are answered from memory, while a change rewrites the whole file at once through
 * Write(). Loading tolerates damage: an unreadable file is moved aside, and malformed entries are
 * dropped one by one. A failed write leaves the store marked unsaved, so the next set, delete or
 * save tries again.
 */
#include "engine/prefs/PlayerPrefs.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/resources/JsonRecord.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using Value = std::variant<int, float, std::string>;

struct Store {
    std::string file;  // the file the values belong to; empty before the first load
    std::map<std::string, Value, std::less<>> values;
    // True when the last write failed, so memory is ahead of the file.
    bool unsaved = false;
    std::set<std::string, std::less<>> warned;  // keys whose odd value has been logged since it was last set
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string CurrentFile() { return Application::persistentDataPath() + "/prefs.json"; }

// JSON has no NaN or infinity, so these go out as strings that FloatFromJson() turns back.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return JsonFloat(f);
}

bool FloatFromJson(const Json& j, float& out) {
    // Whole numbers count too: {"f":3} reads as 3.0.
    if (j.is_number()) return jsonrecord::ToFloat(j.get<double>(), out);
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

bool EntryFromJson(const Json& entry, Value& out) {
    // Exactly one member, because its name is the type: {} and {"i":3,"f":1} are both refused.
    if (!entry.is_object() || entry.size() != 1) return false;
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const Json& v = member.value();
    if (tag == "i") {
        int i = 0;
        // The type check comes first so that {"i":3.0}, a float to the parser, is refused rather
        // than cut to an int.
        if (!v.is_number_integer() || !jsonrecord::ReadInteger(v, i)) return false;
        out = i;
        return true;
    }
    if (tag == "f") {
        float f = 0;
        if (!FloatFromJson(v, f)) return false;
        out = f;
        return true;
    }
    if (tag == "s" && v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    return false;
}

// False when the text is not JSON of a store at all. Entries that do not read are left out and
// named in `bad`, so that one damaged value costs that value only.
bool Parse(const std::string& text, std::map<std::string, Value, std::less<>>& values, std::vector<std::string>& bad,
           std::string& why) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    if (!root.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (const auto& [key, entry] : root.items()) {
        Value v;
        if (EntryFromJson(entry, v)) values[key] = std::move(v);
        else bad.push_back(key);
    }
    return true;
}

std::string AsideOf(const std::string& file) { return file + ".corrupt"; }

void SetAside(const std::string& file, const std::string& why) {
    const std::string aside = AsideOf(file);
    std::error_code ec;
    // Clears an earlier aside copy, even a folder, that could block the rename; only the latest
    // one is kept. The rename then overwrites ec, so the message reports the rename alone.
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(file, aside, ec);
    Debug::LogError("PlayerPrefs: " + file + " is unreadable (" + why + "); " +
                    (ec ? "could not move it aside" : "kept as " + aside) + ", starting with no preferences");
}

void Write(Store& s) {
    Json root = Json::object();
    // The map iterates in key order and ordered_json keeps insertion order, so the file is sorted
    // by key.
    for (const auto& [key, value] : s.values) {
        Json entry = Json::object();
        if (auto* i = std::get_if<int>(&value)) entry["i"] = *i;
        else if (auto* f = std::get_if<float>(&value)) entry["f"] = FloatToJson(*f);
        else entry["s"] = std::get<std::string>(value);
        root[key] = std::move(entry);
    }
    std::error_code ec;
    // A failure here is not checked by itself: the write below then fails and sets unsaved.
    std::filesystem::create_directories(std::filesystem::path(s.file).parent_path(), ec);
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character; the
    // default handler would throw out of the setter.
    s.unsaved = !WriteFileAtomically(s.file, root.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (s.unsaved) Debug::LogError("PlayerPrefs: could not write " + s.file);
}

// The file as it was goes aside whole; the file itself keeps the good entries only, so the
// warnings come once and not at every start.
void DropBadEntries(Store& s, const std::vector<std::string>& bad) {
    const std::string aside = AsideOf(s.file);
    std::error_code ec;
    std::filesystem::remove_all(aside, ec);
    std::filesystem::copy_file(s.file, aside, ec);
    const std::string kept = ec ? "; the file as it was could not be kept" : "; the file as it was is kept as " + aside;
    for (const std::string& key : bad)
        Debug::LogWarning("PlayerPrefs: \"" + key + "\" in " + s.file + " is malformed and is dropped" + kept);
    // Rewrites only once the copy exists, as otherwise the damaged entries would be lost for good.
    if (!ec) Write(s);
}

void LoadFrom(Store& s, const std::string& file) {
    // Recorded before anything can fail, so a missing or broken file is not tried again at every
    // call.
    s.file = file;
    s.values.clear();
    s.warned.clear();
    s.unsaved = false;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    // A folder or other non-file at this path counts as unreadable and is moved aside too.
    auto text = std::filesystem::is_regular_file(file, ec) ? ReadFile(file) : std::nullopt;
    if (!text) return SetAside(file, "cannot read it");
    std::string why;
    std::vector<std::string> bad;
    if (!Parse(*text, s.values, bad, why)) {
        s.values.clear();
        SetAside(file, why);
    } else if (!bad.empty()) {
        DropBadEntries(s, bad);
    }
}

// The store for the current data folder, read from disk when the folder has changed.
Store& Current() {
    Store& s = TheStore();
    // The path starts empty and so never matches at first, which makes the first call load.
    if (std::string file = CurrentFile(); s.file != file) LoadFrom(s, file);
    return s;
}

void Set(const std::string& key, Value value) {
    Store& s = Current();
    auto it = s.values.find(key);
    // An equal value costs no disk write unless an earlier write is still owed. Variants compare
    // type first, so setting float 1 over int 1 does write. NaN never equals itself and is written
    // each time.
    if (it != s.values.end() && it->second == value && !s.unsaved) return;
    s.values[key] = std::move(value);
    s.warned.erase(key);
    Write(s);
}

const char* TypeName(const Value& v) { return v.index() == 0 ? "an int" : v.index() == 1 ? "a float" : "a string"; }

// Logs a key's odd value once, until the key is set again.
void WarnOnce(Store& s, const std::string& key, const std::string& what) {
    if (!s.warned.insert(key).second) return;
    Debug::LogWarning("PlayerPrefs: \"" + key + "\" " + what);
}

template <class T>
T Get(const std::string& key, const T& defaultValue) {
    Store& s = Current();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // No conversion between types: an int 3 asked for as a float gives the default, and the stored
    // int stays.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    WarnOnce(s, key,
             std::string("holds ") + TypeName(it->second) + ", not " + TypeName(Value(T{})) + "; it is read as absent");
    return defaultValue;
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

int PlayerPrefs::GetIntInRange(const std::string& key, int defaultValue, int lo, int hi) {
    const int value = GetInt(key, defaultValue);
    // std::clamp needs lo <= hi, so a reversed range shrinks to lo: 5..2 always gives 5.
    const int inRange = std::clamp(value, lo, std::max(lo, hi));
    Store& s = Current();
    auto it = s.values.find(key);
    // The default is clamped as well, but silently: with 1..4, an absent key and default 0 give 1
    // without a warning, while a stored 9 gives 4 and logs. The stored value is not changed.
    if (inRange != value && it != s.values.end() && std::holds_alternative<int>(it->second))
        WarnOnce(s, key,
                 "holds " + std::to_string(value) + ", outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                     "; it is read as " + std::to_string(inRange));
    return inRange;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

// Also true for a value of another type, where a getter would still return its default.
bool PlayerPrefs::HasKey(const std::string& key) { return Current().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Current();
    s.warned.erase(key);
    // Deleting an absent key writes only when an earlier write failed.
    if (s.values.erase(key) > 0 || s.unsaved) Write(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = Current();
    s.values.clear();
    s.warned.clear();
    Write(s);
}

void PlayerPrefs::Save() {
    Store& s = Current();
    if (s.unsaved) Write(s);
}

// Goes around Current(), which on first use would load the file and have it read twice.
void PlayerPrefs::Load() { LoadFrom(TheStore(), CurrentFile()); }

}  // namespace engine
