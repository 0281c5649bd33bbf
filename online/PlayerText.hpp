#pragma once
// Texts that other players, the relay or an outside service chose (names, room names, map names):
// they are cleaned before the game stores, shows or logs them.
#include <cstddef>
#include <string>
#include <string_view>

namespace online {

/// Longest player or room name kept, in characters.
inline constexpr size_t kMaxNameChars = 16;

/// `text` without control characters (C0, DEL, C1) and broken UTF-8, cut to `maxChars` characters.
std::string CleanText(std::string_view text, size_t maxChars = kMaxNameChars);

/// True when `text` is blank: empty or only white space.
bool IsBlank(std::string_view text);

/// `text` without the white space around it.
std::string_view Trim(std::string_view text);

}  // namespace online
