#pragma once
// Letter case and length of UI texts. Texts are UTF-8; a byte that does not start a valid UTF-8
// sequence counts as one character of its own and is kept as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Lower case of the ASCII letters; every other byte (UTF-8 sequences included) stays as it is.
std::string ToLowerAscii(std::string_view text);
/// Upper case by characters: the letters of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic
/// take their capital form; every other character stays as it is (so the length in characters
/// never changes: "ß" stays "ß").
std::string ToUpper(std::string_view text);
/// Number of characters.
size_t Utf8Length(std::string_view text);
/// The first `count` characters; never cuts a character in two.
std::string Utf8Prefix(std::string_view text, size_t count);

}  // namespace engine
