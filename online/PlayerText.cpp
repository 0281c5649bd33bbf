/*
 * Cleans and tests short texts; CleanText builds a new string, while IsBlank and Trim only look at
 * the caller's and share one ASCII set of white space.
 */
#include "online/PlayerText.hpp"

#include "engine/core/Utf8.hpp"

namespace online {

std::string CleanText(std::string_view text, size_t maxChars) {
    std::string out;
    size_t kept = 0;
    // The limit counts kept characters, not bytes: with maxChars 2, an a, a tab, an é and a b give
    // aé, three bytes.
    for (size_t i = 0; i < text.size() && kept < maxChars;) {
        const engine::Utf8Char ch = engine::DecodeUtf8(text, i);
        // Broken bytes and control characters are dropped.
        if (ch.code >= 0 && !engine::IsControlCharacter(ch.code)) {
            out.append(text.substr(i, ch.length));
            ++kept;
        }
        i += ch.length;
    }
    return out;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!IsSpace(c)) return false;
    return true;
}

// The result points into the caller's storage and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace online
