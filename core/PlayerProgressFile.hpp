#pragma once
// The progress file's bytes: twelve independent MS-NRBF messages, one per profile field, in the
// order of the field table below. Message 5 is the platform's generic dictionary of car records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/PlayerProfile.hpp"

class PlayerProgressFile {
public:
    static constexpr int kMessages = 12;
    /// The largest file Load reads: a profile with every car owned and fully customised is a few
    /// tens of kilobytes; anything near this is not a progress file.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    /// The library name that the car record's class belongs to.
    static constexpr const char* kLibrary = "Quellmark, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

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

/// What a field's message holds: a boxed Int32, Single or Boolean, or the car dictionary.
enum class ProgressRecord : uint8_t { Int32, Single, Boolean, CarDictionary };

template <ProgressRecord R>
struct ProgressRecordValue;
template <>
struct ProgressRecordValue<ProgressRecord::Int32> {
    using type = int;
};
template <>
struct ProgressRecordValue<ProgressRecord::Single> {
    using type = float;
};
template <>
struct ProgressRecordValue<ProgressRecord::Boolean> {
    using type = bool;
};
template <>
struct ProgressRecordValue<ProgressRecord::CarDictionary> {
    using type = PlayerProfile::CarMap;
};

/// One field of the file: its message's place (from 1), its name, where it lives in Values and
/// in the profile, and (as the template argument) what its message holds.
template <ProgressRecord R>
struct ProgressField {
    using Type = typename ProgressRecordValue<R>::type;
    static constexpr ProgressRecord record = R;
    int order;
    const char* name;
    Type PlayerProgressFile::Values::*value;
    Type* profile;
};

/// The one list of the progress file's fields, in file order. Capture, apply, encode and decode
/// all walk it; a field is added or moved here and nowhere else.
inline constexpr auto kProgressFields = [] {
    using R = ProgressRecord;
    using V = PlayerProgressFile::Values;
    using P = PlayerProfile;
    return std::tuple{
        ProgressField<R::Int32>{1, "CompletedLevels", &V::CompletedLevels, &P::CompletedLevels},
        ProgressField<R::Int32>{2, "PlayerCoins", &V::PlayerCoins, &P::PlayerCoins},
        ProgressField<R::Single>{3, "GameProgress", &V::GameProgress, &P::GameProgress},
        ProgressField<R::Int32>{4, "LastTires", &V::LastTires, &P::LastTires},
        ProgressField<R::CarDictionary>{5, "CarCustomizationData", &V::CarCustomizationData, &P::CarCustomizationData},
        ProgressField<R::Int32>{6, "Exp", &V::Exp, &P::Exp},
        ProgressField<R::Int32>{7, "Level", &V::Level, &P::Level},
        ProgressField<R::Single>{8, "ParkPercent", &V::ParkPercent, &P::ParkPercent},
        ProgressField<R::Int32>{9, "SuccessParks", &V::SuccessParks, &P::SuccessParks},
        ProgressField<R::Int32>{10, "FaildParks", &V::FaildParks, &P::FaildParks},
        ProgressField<R::Int32>{11, "CompletedLevelsTotal", &V::CompletedLevelsTotal, &P::CompletedLevelsTotal},
        ProgressField<R::Boolean>{12, "ShowAds", &V::ShowAds, &P::ShowAds},
    };
}();

/// The record kind of a field as a constant, from the field's (possibly reference) type.
template <typename Field>
inline constexpr ProgressRecord kRecordOf = std::remove_cvref_t<Field>::record;

/// Calls f on each field in file order; stops after the first call that returns false.
/// Returns false when a call stopped the walk.
template <typename F>
constexpr bool ForEachProgressField(F&& f) {
    auto visit = [&](const auto& field) {
        if constexpr (std::is_void_v<decltype(f(field))>) {
            f(field);
            return true;
        } else {
            return static_cast<bool>(f(field));
        }
    };
    return std::apply([&](const auto&... field) { return (visit(field) && ...); }, kProgressFields);
}

static_assert(std::tuple_size_v<std::remove_const_t<decltype(kProgressFields)>> == PlayerProgressFile::kMessages);
static_assert(
    [] {
        int next = 1;
        ForEachProgressField([&](const auto& field) { return field.order == next++; });
        return next == PlayerProgressFile::kMessages + 1;
    }(),
    "the field table lists the messages in file order");
