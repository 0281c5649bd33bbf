#include "engine/services/Share.hpp"

#include "engine/core/Debug.hpp"

namespace engine {

namespace {

std::vector<NativeShare::Shared>& Log() {
    static std::vector<NativeShare::Shared> shared;
    return shared;
}

std::string& Held() {
    static std::string text;
    return text;
}

// One log line per hand-over, whatever the text's lines.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string(" / ") : std::string(1, c);
    return out;
}

}  // namespace

void NativeShare::ShareText(const std::string& text, const std::string& subject) {
    Log().push_back({text, subject});
    Debug::Log("Share sheet: " + OneLine(text));
}

const std::vector<NativeShare::Shared>& NativeShare::History() { return Log(); }

void NativeShare::Clear() { Log().clear(); }

void Clipboard::SetText(const std::string& text) {
    Held() = text;
    Debug::Log("Clipboard: " + OneLine(text));
}

const std::string& Clipboard::GetText() { return Held(); }

}  // namespace engine
