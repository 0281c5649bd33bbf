#pragma once
// The wire encoding of every value the networking library carries, little-endian throughout:
//   bool 1 byte (0 or 1) | int32, uint32 4 bytes | uint64 8 bytes | float IEEE 754 single |
//   Color r,g,b,a | Vector3 x,y,z | Quaternion x,y,z,w | byte enums 1 byte |
//   string: uint16 (byte count + 1), 0 for an absent string, then that many UTF-8 bytes.
//
// A reader never throws and never reads past its end: the first fault (a truncated value, bad
// UTF-8, a bool that is neither 0 nor 1) latches `failed()` with a reason, and every later read
// gives a zero value. Callers check `ok()` once at the end of a message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::net {

/// Longest string the encoding can carry (the count field holds bytes + 1).
inline constexpr size_t kMaxStringBytes = 65534;

class NetWriter {
public:
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteByte(uint8_t v) { bytes_.push_back(v); }
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v);
    void WriteUInt64(uint64_t v);
    void WriteFloat(float v);
    /// A present string; one longer than kMaxStringBytes is cut at a character boundary below it.
    void WriteString(std::string_view s);
    /// An absent string (count 0) when empty-optional.
    void WriteString(const std::optional<std::string>& s);
    void WriteColor(const Color& c);
    void WriteVector3(const Vector3& v);
    void WriteQuaternion(const Quaternion& q);
    void WriteBytes(const void* data, size_t n);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    size_t size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }
    /// Overwrites 2 bytes at `at` (a length field written before its payload).
    void PatchUInt16(size_t at, uint16_t v);

private:
    std::vector<uint8_t> bytes_;
};

class NetReader {
public:
    NetReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    explicit NetReader(const std::vector<uint8_t>& v) : NetReader(v.data(), v.size()) {}

    bool ReadBool();
    uint8_t ReadByte();
    uint16_t ReadUInt16();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    float ReadFloat();
    /// An absent string reads as empty here; ReadOptionalString tells the two apart.
    std::string ReadString();
    std::optional<std::string> ReadOptionalString();
    Color ReadColor();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();
    /// The next `n` bytes as a reader of their own (this one skips them), or a failed empty one.
    NetReader Sub(size_t n);

    size_t remaining() const { return static_cast<size_t>(end_ - p_); }
    bool ok() const { return error_.empty(); }
    bool failed() const { return !ok(); }
    bool atEnd() const { return p_ == end_; }
    /// Why the reader failed (empty while it has not).
    const std::string& error() const { return error_; }
    /// Marks the reader failed (a caller's own check, say a value out of range); the first reason stays.
    void Fail(std::string why);

private:
    bool Take(size_t n, const uint8_t*& out);
    const uint8_t* p_;
    const uint8_t* end_;
    std::string error_;
};

// ---- one overload per type, so that templates (calls, synchronised variables) can carry any of them.
// A game record that travels adds its own NetWrite/NetRead pair beside it.

inline void NetWrite(NetWriter& w, bool v) { w.WriteBool(v); }
inline void NetWrite(NetWriter& w, int32_t v) { w.WriteInt32(v); }
inline void NetWrite(NetWriter& w, uint32_t v) { w.WriteUInt32(v); }
inline void NetWrite(NetWriter& w, uint64_t v) { w.WriteUInt64(v); }
inline void NetWrite(NetWriter& w, float v) { w.WriteFloat(v); }
inline void NetWrite(NetWriter& w, const std::string& v) { w.WriteString(std::string_view(v)); }
inline void NetWrite(NetWriter& w, const std::optional<std::string>& v) { w.WriteString(v); }
inline void NetWrite(NetWriter& w, const Color& v) { w.WriteColor(v); }
inline void NetWrite(NetWriter& w, const Vector3& v) { w.WriteVector3(v); }
inline void NetWrite(NetWriter& w, const Quaternion& v) { w.WriteQuaternion(v); }
template <class E, std::enable_if_t<std::is_enum_v<E> && sizeof(E) == 1, int> = 0>
void NetWrite(NetWriter& w, E v) {
    w.WriteByte(static_cast<uint8_t>(v));
}

inline void NetRead(NetReader& r, bool& v) { v = r.ReadBool(); }
inline void NetRead(NetReader& r, int32_t& v) { v = r.ReadInt32(); }
inline void NetRead(NetReader& r, uint32_t& v) { v = r.ReadUInt32(); }
inline void NetRead(NetReader& r, uint64_t& v) { v = r.ReadUInt64(); }
inline void NetRead(NetReader& r, float& v) { v = r.ReadFloat(); }
inline void NetRead(NetReader& r, std::string& v) { v = r.ReadString(); }
inline void NetRead(NetReader& r, std::optional<std::string>& v) { v = r.ReadOptionalString(); }
inline void NetRead(NetReader& r, Color& v) { v = r.ReadColor(); }
inline void NetRead(NetReader& r, Vector3& v) { v = r.ReadVector3(); }
inline void NetRead(NetReader& r, Quaternion& v) { v = r.ReadQuaternion(); }
/// A byte enum; the receiver checks the range it accepts (the wire may hold any byte).
template <class E, std::enable_if_t<std::is_enum_v<E> && sizeof(E) == 1, int> = 0>
void NetRead(NetReader& r, E& v) {
    v = static_cast<E>(r.ReadByte());
}

}  // namespace engine::net
