#pragma once
// Plain-record JSON mapping, the rules the game's data files are written with:
// public fields are keys; a missing key, a key of the wrong type or a null keeps the field's default;
// keys that name no field are ignored; reading never throws. Output is compact, keys in the order
// the fields are listed.
//
// Usage, at namespace scope in the namespace of the type, after its definition:
//     struct Vec { float x = 0, y = 0, z = 0; };
//     QM_JSON_RECORD(Vec, x, y, z)
// Field types: bool, integers, float, double, enums (as their number), std::string, records
// declared with QM_JSON_RECORD, and std::vector of any of these.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// A float as the double whose shortest text is the float's shortest text (1.5f -> 1.5, 0.1f -> 0.1),
/// so that JSON output shows what the float holds and reads back to the same float.
inline double JsonFloat(float f) {
    if (!std::isfinite(f)) return f;
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = f;
    std::from_chars(buf, end, d);
    return d;
}

namespace jsonrecord {

/// d as a float; false when it is beyond the float range (what JsonFloat writes always fits).
inline bool ToFloat(double d, float& out) {
    // Anything below FLT_MAX plus half its ulp still rounds to FLT_MAX.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    if (!(std::fabs(d) < kLimit)) return false;
    out = static_cast<float>(d);
    return true;
}

template <class T>
concept Record = requires(const T* p) {
    QmIsJsonRecord(p);
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
bool ReadInteger(const auto& j, T& out) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        auto v = j.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.template get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            return false;
        } else {
            if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
                return false;
            out = static_cast<T>(v);
            return true;
        }
    }
    if (j.is_number_float()) {  // a whole number written as 3.0 still fits an int field
        double v = j.template get<double>();
        if (v != std::trunc(v) || v < static_cast<double>(Limits::min()) ||
            v >= static_cast<double>(Limits::max()) + 1.0)
            return false;
        out = static_cast<T>(v);
        return true;
    }
    return false;
}

/// Reads one value into out; leaves out untouched when the JSON value does not fit its type.
template <class T>
void ReadValue(const auto& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) out = j.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> v{};
        if (ReadInteger(j, v)) out = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return;
        double v = j.template get<double>();
        if constexpr (std::is_same_v<T, float>) {
            ToFloat(v, out);
        } else {
            out = static_cast<T>(v);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) out = j.template get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return;
        T items;
        items.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type item{};
            ReadValue(e, item);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        if (j.is_object()) QmJsonRead(j, out);
    } else {
        static_assert(kUnsupported<T>, "field type not supported by QM_JSON_RECORD");
    }
}

template <class T>
void WriteValue(auto& j, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        j = v;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        j = JsonFloat(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (IsVector<T>::value) {
        j = std::remove_reference_t<decltype(j)>::array();
        for (const auto& e : v) {
            std::remove_reference_t<decltype(j)> item;
            WriteValue(item, e);
            j.push_back(std::move(item));
        }
    } else if constexpr (Record<T>) {
        QmJsonWrite(j, v);
    } else {
        static_assert(kUnsupported<T>, "field type not supported by QM_JSON_RECORD");
    }
}

template <class T>
void ReadField(const auto& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end()) ReadValue(*it, out);
}

template <class T>
void WriteField(auto& j, const char* key, const T& v) {
    WriteValue(j[key], v);
}

}  // namespace jsonrecord

/// Parses text into a fresh default T (a QM_JSON_RECORD type) and assigns it to out. False, with the
/// parser's message in error when given, if the text is not JSON or its root is not an object;
/// out is then untouched. Never throws.
template <jsonrecord::Record T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "JSON root is not an object";
        return false;
    }
    T value{};
    jsonrecord::ReadValue(j, value);
    out = std::move(value);
    return true;
}

/// Compact JSON of a QM_JSON_RECORD value, keys in field order; invalid UTF-8 in strings is replaced.
template <jsonrecord::Record T>
std::string ToJsonText(const T& value) {
    nlohmann::ordered_json j;
    jsonrecord::WriteValue(j, value);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine

// Field-list expansion (up to 48 fields).
#define QM_JSON_FE_1(f, a) f(a)
#define QM_JSON_FE_2(f, a, ...) f(a) QM_JSON_FE_1(f, __VA_ARGS__)
#define QM_JSON_FE_3(f, a, ...) f(a) QM_JSON_FE_2(f, __VA_ARGS__)
#define QM_JSON_FE_4(f, a, ...) f(a) QM_JSON_FE_3(f, __VA_ARGS__)
#define QM_JSON_FE_5(f, a, ...) f(a) QM_JSON_FE_4(f, __VA_ARGS__)
#define QM_JSON_FE_6(f, a, ...) f(a) QM_JSON_FE_5(f, __VA_ARGS__)
#define QM_JSON_FE_7(f, a, ...) f(a) QM_JSON_FE_6(f, __VA_ARGS__)
#define QM_JSON_FE_8(f, a, ...) f(a) QM_JSON_FE_7(f, __VA_ARGS__)
#define QM_JSON_FE_9(f, a, ...) f(a) QM_JSON_FE_8(f, __VA_ARGS__)
#define QM_JSON_FE_10(f, a, ...) f(a) QM_JSON_FE_9(f, __VA_ARGS__)
#define QM_JSON_FE_11(f, a, ...) f(a) QM_JSON_FE_10(f, __VA_ARGS__)
#define QM_JSON_FE_12(f, a, ...) f(a) QM_JSON_FE_11(f, __VA_ARGS__)
#define QM_JSON_FE_13(f, a, ...) f(a) QM_JSON_FE_12(f, __VA_ARGS__)
#define QM_JSON_FE_14(f, a, ...) f(a) QM_JSON_FE_13(f, __VA_ARGS__)
#define QM_JSON_FE_15(f, a, ...) f(a) QM_JSON_FE_14(f, __VA_ARGS__)
#define QM_JSON_FE_16(f, a, ...) f(a) QM_JSON_FE_15(f, __VA_ARGS__)
#define QM_JSON_FE_17(f, a, ...) f(a) QM_JSON_FE_16(f, __VA_ARGS__)
#define QM_JSON_FE_18(f, a, ...) f(a) QM_JSON_FE_17(f, __VA_ARGS__)
#define QM_JSON_FE_19(f, a, ...) f(a) QM_JSON_FE_18(f, __VA_ARGS__)
#define QM_JSON_FE_20(f, a, ...) f(a) QM_JSON_FE_19(f, __VA_ARGS__)
#define QM_JSON_FE_21(f, a, ...) f(a) QM_JSON_FE_20(f, __VA_ARGS__)
#define QM_JSON_FE_22(f, a, ...) f(a) QM_JSON_FE_21(f, __VA_ARGS__)
#define QM_JSON_FE_23(f, a, ...) f(a) QM_JSON_FE_22(f, __VA_ARGS__)
#define QM_JSON_FE_24(f, a, ...) f(a) QM_JSON_FE_23(f, __VA_ARGS__)
#define QM_JSON_FE_25(f, a, ...) f(a) QM_JSON_FE_24(f, __VA_ARGS__)
#define QM_JSON_FE_26(f, a, ...) f(a) QM_JSON_FE_25(f, __VA_ARGS__)
#define QM_JSON_FE_27(f, a, ...) f(a) QM_JSON_FE_26(f, __VA_ARGS__)
#define QM_JSON_FE_28(f, a, ...) f(a) QM_JSON_FE_27(f, __VA_ARGS__)
#define QM_JSON_FE_29(f, a, ...) f(a) QM_JSON_FE_28(f, __VA_ARGS__)
#define QM_JSON_FE_30(f, a, ...) f(a) QM_JSON_FE_29(f, __VA_ARGS__)
#define QM_JSON_FE_31(f, a, ...) f(a) QM_JSON_FE_30(f, __VA_ARGS__)
#define QM_JSON_FE_32(f, a, ...) f(a) QM_JSON_FE_31(f, __VA_ARGS__)
#define QM_JSON_FE_33(f, a, ...) f(a) QM_JSON_FE_32(f, __VA_ARGS__)
#define QM_JSON_FE_34(f, a, ...) f(a) QM_JSON_FE_33(f, __VA_ARGS__)
#define QM_JSON_FE_35(f, a, ...) f(a) QM_JSON_FE_34(f, __VA_ARGS__)
#define QM_JSON_FE_36(f, a, ...) f(a) QM_JSON_FE_35(f, __VA_ARGS__)
#define QM_JSON_FE_37(f, a, ...) f(a) QM_JSON_FE_36(f, __VA_ARGS__)
#define QM_JSON_FE_38(f, a, ...) f(a) QM_JSON_FE_37(f, __VA_ARGS__)
#define QM_JSON_FE_39(f, a, ...) f(a) QM_JSON_FE_38(f, __VA_ARGS__)
#define QM_JSON_FE_40(f, a, ...) f(a) QM_JSON_FE_39(f, __VA_ARGS__)
#define QM_JSON_FE_41(f, a, ...) f(a) QM_JSON_FE_40(f, __VA_ARGS__)
#define QM_JSON_FE_42(f, a, ...) f(a) QM_JSON_FE_41(f, __VA_ARGS__)
#define QM_JSON_FE_43(f, a, ...) f(a) QM_JSON_FE_42(f, __VA_ARGS__)
#define QM_JSON_FE_44(f, a, ...) f(a) QM_JSON_FE_43(f, __VA_ARGS__)
#define QM_JSON_FE_45(f, a, ...) f(a) QM_JSON_FE_44(f, __VA_ARGS__)
#define QM_JSON_FE_46(f, a, ...) f(a) QM_JSON_FE_45(f, __VA_ARGS__)
#define QM_JSON_FE_47(f, a, ...) f(a) QM_JSON_FE_46(f, __VA_ARGS__)
#define QM_JSON_FE_48(f, a, ...) f(a) QM_JSON_FE_47(f, __VA_ARGS__)
#define QM_JSON_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20,     \
                        _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, \
                        _40, _41, _42, _43, _44, _45, _46, _47, _48, name, ...)                                        \
    name
#define QM_JSON_FOR_EACH(f, ...)                                                                                      \
    QM_JSON_FE_PICK(__VA_ARGS__, QM_JSON_FE_48, QM_JSON_FE_47, QM_JSON_FE_46, QM_JSON_FE_45, QM_JSON_FE_44,           \
                    QM_JSON_FE_43, QM_JSON_FE_42, QM_JSON_FE_41, QM_JSON_FE_40, QM_JSON_FE_39, QM_JSON_FE_38,         \
                    QM_JSON_FE_37, QM_JSON_FE_36, QM_JSON_FE_35, QM_JSON_FE_34, QM_JSON_FE_33, QM_JSON_FE_32,         \
                    QM_JSON_FE_31, QM_JSON_FE_30, QM_JSON_FE_29, QM_JSON_FE_28, QM_JSON_FE_27, QM_JSON_FE_26,         \
                    QM_JSON_FE_25, QM_JSON_FE_24, QM_JSON_FE_23, QM_JSON_FE_22, QM_JSON_FE_21, QM_JSON_FE_20,         \
                    QM_JSON_FE_19, QM_JSON_FE_18, QM_JSON_FE_17, QM_JSON_FE_16, QM_JSON_FE_15, QM_JSON_FE_14,         \
                    QM_JSON_FE_13, QM_JSON_FE_12, QM_JSON_FE_11, QM_JSON_FE_10, QM_JSON_FE_9, QM_JSON_FE_8,           \
                    QM_JSON_FE_7, QM_JSON_FE_6, QM_JSON_FE_5, QM_JSON_FE_4, QM_JSON_FE_3, QM_JSON_FE_2, QM_JSON_FE_1) \
    (f, __VA_ARGS__)

#define QM_JSON_READ_FIELD(field) ::engine::jsonrecord::ReadField(j, #field, v.field);
#define QM_JSON_WRITE_FIELD(field) ::engine::jsonrecord::WriteField(j, #field, v.field);

/// Declares Type a plain JSON record with the listed fields (in output order); also gives nlohmann's
/// to_json/from_json, so j.get<Type>() and json(value) follow the same rules.
#define QM_JSON_RECORD(Type, ...)                                                                        \
    inline constexpr bool QmIsJsonRecord(const Type*) { return true; }                                   \
    template <class QmJson>                                                                              \
    void QmJsonRead(const QmJson& j, Type& v) {                                                          \
        QM_JSON_FOR_EACH(QM_JSON_READ_FIELD, __VA_ARGS__)                                                \
    }                                                                                                    \
    template <class QmJson>                                                                              \
    void QmJsonWrite(QmJson& j, const Type& v) {                                                         \
        j = QmJson::object();                                                                            \
        QM_JSON_FOR_EACH(QM_JSON_WRITE_FIELD, __VA_ARGS__)                                               \
    }                                                                                                    \
    template <class QmJson, std::enable_if_t<::nlohmann::detail::is_basic_json<QmJson>::value, int> = 0> \
    void to_json(QmJson& j, const Type& v) {                                                             \
        ::engine::jsonrecord::WriteValue(j, v);                                                          \
    }                                                                                                    \
    template <class QmJson, std::enable_if_t<::nlohmann::detail::is_basic_json<QmJson>::value, int> = 0> \
    void from_json(const QmJson& j, Type& v) {                                                           \
        ::engine::jsonrecord::ReadValue(j, v);                                                           \
    }
