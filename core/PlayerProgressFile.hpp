#pragma once
// The progress file's bytes: twelve independent MS-NRBF messages, one per profile field, in the
// order of the fields below. Message 5 is the platform's generic dictionary of car records.
#include <string>
#include <string_view>

#include "core/PlayerProfile.hpp"

class PlayerProgressFile {
public:
    static constexpr int kMessages = 12;
    /// The largest file Load reads: a profile with every car owned and fully customised is a few
    /// tens of kilobytes; anything near this is not a progress file.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    /// The library name that the car record's class belongs to.
    static constexpr const char* kLibrary =
        "Quellmark, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    /// The twelve fields, in file order.
    struct Values {
        int CompletedLevels = 0;
        int PlayerCoins = 0;
        float GameProgress = 0.0f;
        int LastTires = 0;
        PlayerProfile::CarMap CarCustomizationData;
        int Exp = 0;
        int Level = 1;
        float ParkPercent = 0.0f;
        int SuccessParks = 0;
        int FaildParks = 0;
        int CompletedLevelsTotal = 0;
        bool ShowAds = true;
    };

    /// The file's bytes for these values.
    static std::string Encode(const Values& values);
    /// Reads messages in order, storing each field as soon as its message is read and checked;
    /// stops at the first message that is malformed, of the wrong type or missing. Returns the
    /// number of fields stored: kMessages for a whole file (bytes after it are ignored).
    static int Decode(std::string_view bytes, Values& out, std::string* error = nullptr);
};
