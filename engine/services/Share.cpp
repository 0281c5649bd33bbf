/*
 * Records shared texts and the copied text in process-wide memory that lives as long as the
 * program. Log entries carry only the length.
 */
#include "engine/services/Share.hpp"

#include "engine/core/Debug.hpp"

namespace engine {

namespace {

std::vector<NativeShare::Shared>& Log() {
    static std::vector<NativeShare::Shared> shared;
    return shared;
}

// Created on first use; SetText overwrites it, so references from GetText see the new text.
std::string& Held() {
    static std::string text;
    return text;
}

std::string Length(const std::string& text) { return std::to_string(text.size()) + " bytes"; }

}  // namespace

void NativeShare::ShareText(const std::string& text, const std::string& subject) {
    Log().push_back({text, subject});
    Debug::Log("Share sheet: a text of " + Length(text));
}

// A live reference: later shares and Clear change it.
const std::vector<NativeShare::Shared>& NativeShare::History() { return Log(); }

void NativeShare::Clear() { Log().clear(); }

void Clipboard::SetText(const std::string& text) {
    Held() = text;
    Debug::Log("Clipboard: a text of " + Length(text) + " copied");
}

const std::string& Clipboard::GetText() { return Held(); }

}  // namespace engine
