#pragma once
// UTF-8 by characters: the one decoder that text case, the network codec and the escaping of
// texts for a terminal share. A byte that does not start a well-formed sequence (a stray
// continuation byte, an overlong or cut-short sequence, a surrogate, a value past U+10FFFF) is one
// character of length 1 with no code point.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Char {
    int32_t code;   ///< the code point, or -1 for a byte that starts no well-formed sequence
    size_t length;  ///< bytes it takes (1 for an ill-formed byte)
};

/// The character that starts at byte `at` of `text` (`at` < text.size()).
Utf8Char DecodeUtf8(std::string_view text, size_t at);
/// Appends the UTF-8 bytes of the code point `code` (0 to U+10FFFF) to `out`.
void EncodeUtf8(int32_t code, std::string& out);
/// True when every byte of `text` belongs to a well-formed sequence.
bool IsValidUtf8(std::string_view text);
/// True for the control characters: C0, DEL and C1.
bool IsControlCharacter(int32_t code);
/// `text` safe to print on a terminal, on one line: a line break becomes \n (as a script writes it)
/// and every other control character and ill-formed byte \xhh, byte by byte (ESC as \x1b);
/// everything else stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace engine
