#pragma once
// Letter case of UI texts.
#include <string>
#include <string_view>

namespace engine {

/// Upper case of the ASCII letters; every other byte (UTF-8 sequences included) stays as it is.
std::string ToUpperAscii(std::string_view text);
/// Lower case of the ASCII letters, likewise.
std::string ToLowerAscii(std::string_view text);

}  // namespace engine
