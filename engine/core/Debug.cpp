#include "engine/core/Debug.hpp"

#include <cstdio>

namespace engine {
namespace {

void DefaultSink(const LogEntry& e) {
    const char* prefix = e.type == LogType::Error ? "[error] " : e.type == LogType::Warning ? "[warning] " : "";
    std::fprintf(stdout, "%s%s\n", prefix, e.message.c_str());
    std::fflush(stdout);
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
