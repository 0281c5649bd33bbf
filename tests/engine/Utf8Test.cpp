#include <gtest/gtest.h>

#include "engine/core/Utf8.hpp"

using namespace engine;

TEST(Utf8, WellFormedTextPassesAndEveryBrokenFormIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    for (const Case& c :
         {Case{"ASCII and DEL", "abc\x7f", true},
          Case{"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97", true},
          Case{"the last code point", "\xF4\x8F\xBF\xBF", true}, Case{"a stray continuation byte", "a\x80", false},
          Case{"an overlong slash", "\xC0\xAF", false}, Case{"an overlong three-byte form", "\xE0\x80\xAF", false},
          Case{"a surrogate", "\xED\xA0\x80", false}, Case{"past U+10FFFF", "\xF4\x90\x80\x80", false},
          Case{"a five-byte lead", "\xF8\x88\x80\x80\x80", false}, Case{"cut short", "ok\xE2\x82", false}}) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
    }
    const Utf8Char euro = DecodeUtf8("x\xE2\x82\xAC", 1);
    EXPECT_EQ(euro.code, 0x20AC);
    EXPECT_EQ(euro.length, 3u);
    const Utf8Char cut = DecodeUtf8("\xE2\x82", 0);
    EXPECT_EQ(cut.code, -1);
    EXPECT_EQ(cut.length, 1u) << "a broken sequence is one byte at a time";
}

TEST(Utf8, EscapingKeepsTextAndShowsEveryControlCharacterAndBrokenByte) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c :
         {Case{"PARKING LOT", "PARKING LOT"}, Case{"\xC3\x84RGER \xE2\x82\xAC", "\xC3\x84RGER \xE2\x82\xAC"},
          Case{"\x1b[A", "\\x1b[A"}, Case{"two\nlines", "two\\nlines"}, Case{"tab\there", "tab\\x09here"},
          Case{"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
          Case{"c1 \xC2\x9B"
               "2J",
               "c1 \\xc2\\x9b2J"},
          Case{"broken \xFF\xE2\x82", "broken \\xff\\xe2\\x82"}}) {
        EXPECT_EQ(EscapeControls(c.in), c.out) << c.in;
    }
}
