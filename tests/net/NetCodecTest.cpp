/*
 * Pins down the byte format that NetWriter produces and NetReader accepts. Numbers are
 * little-endian with a fixed width, and a string carries a 16-bit prefix holding its byte count
 * plus one, with 0 for an absent string. The first test compares exact bytes, later ones write and
 * read back through the same buffer, and the fault tests feed hand-made bytes to a reader. Values
 * carry no type tags, so reads have to follow the order of the writes. A reader keeps its first
 * fault, so callers can read on and check once at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"

using namespace engine;
using namespace engine::net;

namespace {

using Bytes = std::vector<uint8_t>;

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Each call
// starts with an empty writer, and the bytes returned are those of that one value.
Bytes Write(void (*f)(NetWriter&)) {
    NetWriter w;
    f(w);
    return w.bytes();
}

// The expected bytes are written out by hand instead of being read back, because a writer and
// reader that changed together would still pass a round trip. For example, 1.f is 0x3F800000 and
// so appears as 0, 0, 0x80, 0x3F.
TEST(NetCodec, EachTypeHasItsFixedBytes) {
    struct Case {
        const char* what;
        Bytes bytes;
        Bytes want;
    } cases[] = {
        {"bool true", Write([](NetWriter& w) { w.WriteBool(true); }), {1}},
        {"bool false", Write([](NetWriter& w) { w.WriteBool(false); }), {0}},
        {"int32 -2", Write([](NetWriter& w) { w.WriteInt32(-2); }), {0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint32", Write([](NetWriter& w) { w.WriteUInt32(0x01020304); }), {4, 3, 2, 1}},
        {"uint64 mask", Write([](NetWriter& w) { w.WriteUInt64(0x41); }), {0x41, 0, 0, 0, 0, 0, 0, 0}},
        {"float 1", Write([](NetWriter& w) { w.WriteFloat(1.f); }), {0, 0, 0x80, 0x3F}},
        {"colour",
         Write([](NetWriter& w) {
             // Four floats in the order given: the two 1 values land in the first and last four
             // bytes.
             w.WriteColor({1, 0, 0, 1});
         }),
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}},
        {"vector x,y,z",
         Write([](NetWriter& w) {
             // Only the middle component is set, so a swapped axis would show up as the 1.f moving
             // to another group of four bytes.
             w.WriteVector3({0, 1, 0});
         }),
         {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0}},
        {"rotation x,y,z,w",
         Write([](NetWriter& w) { w.WriteQuaternion({}); }),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}},
        {"absent string", Write([](NetWriter& w) { w.WriteString(std::optional<std::string>{}); }), {0, 0}},
        {"empty string", Write([](NetWriter& w) { w.WriteString(std::string_view("")); }), {1, 0}},
        {"ascii string", Write([](NetWriter& w) { w.WriteString(std::string_view("ab")); }), {3, 0, 'a', 'b'}},
        {"utf-8 counts bytes",
         Write([](NetWriter& w) { w.WriteString(std::string_view("\xC3\xA9")); }),
         {3, 0, 0xC3, 0xA9}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.want) << c.what;
}

// Absent and empty must stay distinct: prefix 0 reads back as no value, prefix 1 as a string of
// zero bytes. A string of exactly kMaxStringBytes must pass uncut.
TEST(NetCodec, StringsReadBackAbsentEmptyAndLongest) {
    NetWriter w;
    w.WriteString(std::optional<std::string>{});
    w.WriteString(std::string_view(""));
    const std::string longest(kMaxStringBytes, 'x');
    w.WriteString(std::string_view(longest));
    NetReader r(w.bytes());
    EXPECT_FALSE(r.ReadOptionalString().has_value());
    EXPECT_EQ(r.ReadOptionalString(), std::optional<std::string>(""));
    EXPECT_EQ(r.ReadString(), longest);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(NetCodec, TooLongStringIsCutAtACharacterBoundary) {
    std::string s(kMaxStringBytes - 1, 'x');
    // The string is now kMaxStringBytes + 1 bytes long. A cut exactly at the limit would keep 0xC3
    // without its second byte, which a reader rejects as bad UTF-8, so the writer has to give up
    // both bytes and end one short of the limit.
    s += "\xC3\xA9";  // the two-byte character would end one byte past the limit
    NetWriter w;
    w.WriteString(std::string_view(s));
    NetReader r(w.bytes());
    std::string back = r.ReadString();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back.size(), kMaxStringBytes - 1);
}

// In the second case the prefix 5 announces four bytes but two follow. The UTF-8 cases have
// matching lengths and bad content: C0 AF is a two-byte form of '/', ED A0 80 encodes U+D800, and
// F4 90 80 80 encodes U+110000.
TEST(NetCodec, FaultsLatchAndReadZero) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"truncated int", {1, 2, 3}, "truncated"},
        {"string longer than the message", {5, 0, 'a', 'b'}, "truncated"},
        {"bad continuation byte", {3, 0, 0xC3, 0x28}, "UTF-8"},
        {"overlong encoding", {3, 0, 0xC0, 0xAF}, "UTF-8"},
        {"surrogate", {4, 0, 0xED, 0xA0, 0x80}, "UTF-8"},
        {"past U+10FFFF", {5, 0, 0xF4, 0x90, 0x80, 0x80}, "UTF-8"},
        {"cut multibyte", {2, 0, 0xE2}, "UTF-8"},
    };
    for (const auto& c : cases) {
        NetReader r(c.bytes);
        // Picks out the integer case by its shape. The cut multibyte case also has three bytes but
        // starts with 2, so it is read as a string.
        if (c.bytes.size() == 3 && c.bytes[0] == 1) (void)r.ReadUInt32();
        else (void)r.ReadString();
        EXPECT_TRUE(r.failed()) << c.what;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
        // A read after the fault yields zero and doesn't try to pick up the remaining bytes.
        EXPECT_EQ(r.ReadInt32(), 0) << c.what;
    }
}

// Any other byte is a fault and not "true", so each bool has one valid encoding per value.
TEST(NetCodec, ABoolIsZeroOrOne) {
    Bytes b{2};
    NetReader r(b);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.failed());
}

TEST(NetCodec, RoundTripOfEveryType) {
    NetWriter w;
    NetWrite(w, true);
    NetWrite(w, int32_t{-123456});
    NetWrite(w, uint32_t{4000000000u});
    NetWrite(w, 3.25f);
    NetWrite(w, std::string("Grüße"));
    NetWrite(w, Color{0.1f, 0.2f, 0.3f, 0.4f});
    NetWrite(w, Vector3{1, -2, 3});
    NetWrite(w, Quaternion{0, 0.7071f, 0, 0.7071f});
    // A local enum has no overload of its own, so this shows that the generic path handles enum
    // types.
    enum class Lamp : uint8_t { Green, Red, Yellow };
    NetWrite(w, Lamp::Yellow);
    NetReader r(w.bytes());
    bool b;
    int32_t i;
    uint32_t u;
    float f;
    std::string s;
    Color c;
    Vector3 v;
    Quaternion q;
    Lamp l;
    NetRead(r, b);
    NetRead(r, i);
    NetRead(r, u);
    NetRead(r, f);
    NetRead(r, s);
    NetRead(r, c);
    NetRead(r, v);
    NetRead(r, q);
    NetRead(r, l);
    // Being at the end as well as ok shows that each read took as many bytes as its write
    // produced.
    EXPECT_TRUE(r.ok() && r.atEnd());
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(s, "Grüße");
    EXPECT_EQ(c, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(v, (Vector3{1, -2, 3}));
    EXPECT_EQ(q.y, 0.7071f);
    EXPECT_EQ(l, Lamp::Yellow);
}

TEST(NetCodec, SubReaderStaysInsideItsBytes) {
    Bytes b{2, 0, 7, 7, 9};
    NetReader r(b);
    // The argument is evaluated first: it consumes the prefix 2, then Sub takes the two 7s and
    // moves `r` on to the 9.
    NetReader part = r.Sub(r.ReadUInt16());
    EXPECT_EQ(part.ReadByte(), 7);
    EXPECT_EQ(part.ReadByte(), 7);
    (void)part.ReadByte();
    // The third read fails although the parent still holds a byte. The fault stays in `part`, and
    // `r` carries on behind it.
    EXPECT_TRUE(part.failed());
    EXPECT_EQ(r.ReadByte(), 9);
    EXPECT_TRUE(r.ok());
}

}  // namespace
