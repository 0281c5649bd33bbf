/*
 * Writes each analytics event as one JSON line to a file in the data folder and simulates the
 * dependency check. Both LogEvent forms build an object and pass it to Append, which opens, writes
 * and closes the file per event, so no stream is kept between calls.
 */
#include "engine/services/Analytics.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/services/MainThread.hpp"

namespace engine {

namespace {
void Append(const nlohmann::ordered_json& event) {
    const std::string path = Analytics::EventsPath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Compact output escapes line breaks inside strings, keeping one event per line. Invalid UTF-8
    // is replaced; the default handler would throw.
    out << event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed before the check so that a failed write shows up, as a failed open does; the event
    // is then lost with a warning.
    out.flush();
    if (!out) Debug::LogWarning("Analytics: cannot write \"" + path + "\"");
}
}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    // The status is copied on the calling thread, so changing simulatedStatus later does not
    // affect a check under way.
    MainThread::RunOnWorker([cb = std::move(onComplete), status = simulatedStatus] {
        if (cb) cb(status);
    });
}

AnalyticsApp* Analytics::DefaultInstance() {
    static AnalyticsApp app;
    return &app;
}

void Analytics::LogEvent(const std::string& name) {
    nlohmann::ordered_json e;
    e["name"] = name;
    Append(e);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
    nlohmann::ordered_json e;
    e["name"] = name;
    // Indexing a null value turns it into an object, so "params" exists only for events that have
    // one.
    e["params"][parameter] = value;
    Append(e);
}

std::string Analytics::EventsPath() { return Application::persistentDataPath() + "/analytics.jsonl"; }

}  // namespace engine
