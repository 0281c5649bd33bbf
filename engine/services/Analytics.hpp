#pragma once
// The analytics SDK, as a local stand-in: events are appended as JSON lines to "analytics.jsonl"
// in the data folder, one object per event: {"name":"LevelStarted","params":{"ID":3}}.
#include <functional>
#include <string>

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// The status's name as the SDK prints it ("Available", "UnavailableMissing", ...).
const char* ToString(DependencyStatus status);

/// The SDK's default app, the handle a ready SDK gives.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

class Analytics {
public:
    /// Checks the SDK's dependencies; onComplete runs on a worker thread with the status.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
    /// The status the next check reports (tests; Available by default).
    static inline DependencyStatus simulatedStatus = DependencyStatus::Available;
    /// The default app (the same object for the whole process).
    static AnalyticsApp* DefaultInstance();

    /// Sends an event without parameters.
    static void LogEvent(const std::string& name);
    /// Sends an event with one int parameter.
    static void LogEvent(const std::string& name, const std::string& parameter, int value);
    /// The event file of the current data folder.
    static std::string EventsPath();
};

}  // namespace engine
