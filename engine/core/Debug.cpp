#include "engine/core/Debug.hpp"

#include <cstdio>

#include "engine/core/Utf8.hpp"

namespace engine {
namespace {

// Diagnostics go to standard error, apart from a program's answers on standard output; what was
// answered before the line is flushed first, so that both streams captured together keep their
// order. A message can hold a text another player chose: it is printed escaped, on one line.
void DefaultSink(const LogEntry& e) {
    const char* prefix = e.type == LogType::Error ? "[error] " : e.type == LogType::Warning ? "[warning] " : "";
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s\n", prefix, EscapeControls(e.message).c_str());
}

LogSink& Sink() {
    static LogSink sink = DefaultSink;
    return sink;
}

void Write(LogType type, std::string_view message) { Sink()(LogEntry{type, std::string(message)}); }

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogAs(LogType type, std::string_view message) { Write(type, message); }

LogSink Debug::SetSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = sink ? std::move(sink) : LogSink(DefaultSink);
    return old;
}

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogType type, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
