#pragma once
// The engine's log: every diagnostic line of the game goes through here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
};

using LogSink = std::function<void(const LogEntry&)>;

class Debug {
public:
    /// Writes a plain message to the sink.
    static void Log(std::string_view message);
    /// Writes a warning to the sink.
    static void LogWarning(std::string_view message);
    /// Writes an error to the sink.
    static void LogError(std::string_view message);
    /// Writes a line of the given type to the sink.
    static void LogAs(LogType type, std::string_view message);
    /// Replaces the sink; an empty sink restores the default (standard error). Returns the old one.
    static LogSink SetSink(LogSink sink);
};

/// Captures every log line while alive (tests); restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    /// True when some line of the given type (any type when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    /// Number of lines that contain the text.
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    LogSink previous_;
};

}  // namespace engine
