/*
 * Walks UTF-8 text one character at a time. DecodeUtf8 does the checking for both IsValidUtf8 and
 * EscapeControls, which step through a text by the length it returns; that is at least 1 even for
 * a bad byte, so their loops end. EncodeUtf8 is the reverse direction and does not check the code
 * it is given.
 */
#include "engine/core/Utf8.hpp"

#include <cstdio>

namespace engine {

Utf8Char DecodeUtf8(std::string_view s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    size_t length;
    int32_t code;
    int32_t least;
    // `least` is the smallest code point that needs this many bytes. The bytes C3 A9 start with
    // code 3 here and end as (3 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, least = 0x10000;
    else return {-1, 1};
    // Must come before the loop, which would otherwise read past the end of a cut-short sequence.
    if (at + length > s.size()) return {-1, 1};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {-1, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // C0 80 decodes to 0, below its `least` of 0x80, so this overlong form is refused.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {-1, 1};
    return {code, length};
}

void EncodeUtf8(int32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Char ch = DecodeUtf8(text, at);
        if (ch.code < 0) return false;
        at += ch.length;
    }
    return true;
}

bool IsControlCharacter(int32_t code) { return (code >= 0 && code < 0x20) || (code >= 0x7F && code <= 0x9F); }

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Utf8Char ch = DecodeUtf8(text, at);
        // Tested first because a line feed is also a control character and would come out as \x0a.
        if (ch.code == '\n') out += "\\n";
        else if (ch.code >= 0 && !IsControlCharacter(ch.code)) out.append(text.substr(at, ch.length));
        else
            for (size_t i = 0; i < ch.length; ++i) {
                // Four characters and the closing null.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<uint8_t>(text[at + i])));
                out += hex;
            }
        at += ch.length;
    }
    return out;
}

}  // namespace engine
