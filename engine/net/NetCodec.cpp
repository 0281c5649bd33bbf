/*
 * Turns values into bytes and back. NetWriter appends to one buffer, and compound values are built
 * from the scalar calls, so each Write and its Read must keep the same field order. In NetReader
 * all bytes come through Take, which checks the length and moves on, while faults go through Fail.
 * Readers do not copy the data, so the buffer must outlive them, including those made by Sub.
 */
#include "engine/net/NetCodec.hpp"

#include <cstring>

#include "engine/core/Utf8.hpp"

namespace engine::net {

// ---------------------------------------------------------------- writer

void NetWriter::WriteUInt16(uint16_t v) {
    // Low byte first: 0x1234 goes out as 34 12.
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void NetWriter::WriteUInt32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void NetWriter::WriteUInt64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void NetWriter::WriteFloat(float v) {
    uint32_t bits;
    // Copies the bit pattern without converting the value: 1.0f is 0x3F800000, sent as 00 00 80
    // 3F.
    std::memcpy(&bits, &v, 4);
    WriteUInt32(bits);
}

void NetWriter::WriteString(std::string_view s) {
    if (s.size() > kMaxStringBytes) {
        // s[n] is the first byte to be cut off. If a three-byte character starts at 65533,
        // s[65534] is a continuation byte, so n steps back to 65533 and the whole character goes.
        size_t n = kMaxStringBytes;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // keep whole characters
        s = s.substr(0, n);
    }
    // An empty string writes 1, which keeps it apart from an absent one; the longest writes 65535,
    // the most a uint16 holds.
    WriteUInt16(static_cast<uint16_t>(s.size() + 1));
    WriteBytes(s.data(), s.size());
}

void NetWriter::WriteString(const std::optional<std::string>& s) {
    if (s) WriteString(std::string_view(*s));
    else WriteUInt16(0);
}

void NetWriter::WriteColor(const Color& c) {
    WriteFloat(c.r);
    WriteFloat(c.g);
    WriteFloat(c.b);
    WriteFloat(c.a);
}

void NetWriter::WriteVector3(const Vector3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void NetWriter::WriteQuaternion(const Quaternion& q) {
    WriteFloat(q.x);
    WriteFloat(q.y);
    WriteFloat(q.z);
    WriteFloat(q.w);
}

void NetWriter::WriteBytes(const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), b, b + n);
}

void NetWriter::PatchUInt16(size_t at, uint16_t v) {
    if (at + 2 > bytes_.size()) return;
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
}

// ---------------------------------------------------------------- reader

void NetReader::Fail(std::string why) {
    // An empty reason is replaced because ok() judges by error_ being empty.
    if (error_.empty()) error_ = why.empty() ? "malformed" : std::move(why);
    // This makes atEnd() true after a failure as well, so it does not prove a complete read
    // without ok().
    p_ = end_;
}

bool NetReader::Take(size_t n, const uint8_t*& out) {
    // Needed even though Fail leaves nothing to read, since a take of 0 bytes would still succeed.
    if (!ok()) return false;
    if (remaining() < n) {
        Fail("truncated");
        return false;
    }
    out = p_;
    p_ += n;
    return true;
}

uint8_t NetReader::ReadByte() {
    const uint8_t* b;
    return Take(1, b) ? b[0] : 0;
}

bool NetReader::ReadBool() {
    uint8_t b = ReadByte();
    if (b > 1) Fail("a bool that is neither 0 nor 1");
    return ok() && b == 1;
}

uint16_t NetReader::ReadUInt16() {
    const uint8_t* b;
    return Take(2, b) ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : 0;
}

uint32_t NetReader::ReadUInt32() {
    const uint8_t* b;
    if (!Take(4, b)) return 0;
    // Widening before the shift keeps a high top byte from overflowing a signed int.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint64_t NetReader::ReadUInt64() {
    const uint8_t* b;
    if (!Take(8, b)) return 0;
    uint64_t v = 0;
    // Goes from the last byte down, so b[0] ends up lowest.
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

float NetReader::ReadFloat() {
    uint32_t bits = ReadUInt32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

std::optional<std::string> NetReader::ReadOptionalString() {
    uint16_t count = ReadUInt16();
    // A failed read and an absent string both give nullopt; only ok() tells them apart.
    if (!ok() || count == 0) return std::nullopt;
    const uint8_t* b;
    // A count of 1 takes 0 bytes and gives a present, empty string.
    if (!Take(count - 1u, b)) return std::nullopt;
    std::string s(reinterpret_cast<const char*>(b), count - 1u);
    if (!IsValidUtf8(s)) {
        Fail("a string that is not UTF-8");
        return std::nullopt;
    }
    return s;
}

std::string NetReader::ReadString() { return ReadOptionalString().value_or(std::string()); }

Color NetReader::ReadColor() {
    Color c;
    // Separate statements fix the order of the reads, which function arguments would not.
    c.r = ReadFloat();
    c.g = ReadFloat();
    c.b = ReadFloat();
    c.a = ReadFloat();
    return c;
}

Vector3 NetReader::ReadVector3() {
    Vector3 v;
    v.x = ReadFloat();
    v.y = ReadFloat();
    v.z = ReadFloat();
    return v;
}

Quaternion NetReader::ReadQuaternion() {
    Quaternion q;
    q.x = ReadFloat();
    q.y = ReadFloat();
    q.z = ReadFloat();
    q.w = ReadFloat();
    return q;
}

NetReader NetReader::Sub(size_t n) {
    const uint8_t* b;
    if (!Take(n, b)) {
        // Take has already failed this reader; the returned one is failed too, so checking either
        // shows it. A later fault inside a good sub-reader stays there and does not reach its
        // parent.
        NetReader bad(nullptr, 0);
        bad.Fail("truncated");
        return bad;
    }
    return NetReader(b, n);
}

}  // namespace engine::net
