/*
 * Changes case and counts characters by stepping through UTF-8 text one decoded character at a
 * time. DecodeUtf8 gives a code and the length to advance; a negative code marks a byte to be kept
 * unchanged. Capitals come from fixed ranges and offsets, so the locale plays no part.
 */
#include "engine/core/TextCase.hpp"

#include <cstdint>

#include "engine/core/Utf8.hpp"

namespace engine {

namespace {

// Latin Extended-A pairs its letters: in most runs the capital has the even code point, in two
// runs the odd one.
int32_t UpperLatinExtendedA(int32_t c) {
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // The exceptions must precede the parity rule, which would turn 0x131 into 0x130 and 0x17F
    // into 0x17E.
    if (c == 0x131) return 'I';              // dotless i
    if (c == 0x17F) return 'S';              // long s
    if (c == 0x138 || c == 0x149) return c;  // kra and n preceded by apostrophe have no capital
    // Where capitals are odd, 0x13A becomes 0x139; in the other runs 0x101 becomes 0x100.
    if (oddCapitals) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
}

int32_t UpperOf(int32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign, which sits among the letters and has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) return UpperLatinExtendedA(c);
    // Tested before the Greek range below, whose offset would give 0x3A2, which is not a letter.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Utf8Char ch = DecodeUtf8(text, at);
        if (ch.code < 0) out += text[at];
        else EncodeUtf8(UpperOf(ch.code), out);
        at += ch.length;
    }
    return out;
}

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t at = 0; at < text.size(); at += DecodeUtf8(text, at).length) ++n;
    return n;
}

// A count beyond the end of the text gives the whole text.
std::string Utf8Prefix(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) at += DecodeUtf8(text, at).length;
    return std::string(text.substr(0, at));
}

}  // namespace engine
