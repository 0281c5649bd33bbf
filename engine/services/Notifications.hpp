#pragma once
// Local notifications, as a local stand-in for the operating system's: what is scheduled is kept
// in "notifications.json" in the data folder, so that it outlives the process as it would on a
// phone. A notification whose time has come counts as delivered and is no longer pending.
// Times are on the wall clock (Unix seconds, engine/core/WallClock), which tests replace.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct NotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;
    std::map<std::string, std::string> userData;
    std::string categoryIdentifier;  ///< the notification channel
    std::string smallIcon;
    std::string largeIcon;
    bool operator==(const NotificationContent&) const = default;
};

struct ScheduledNotification {
    int id = 0;
    std::int64_t dueAt = 0;  ///< Unix seconds
    NotificationContent content;
};

class LocalNotifications {
public:
    /// Schedules content `delay` from now; returns its id (0, with an error line, when the
    /// schedule could not be written).
    static int Schedule(const NotificationContent& content, std::chrono::seconds delay);
    /// Removes every pending notification of the app.
    static void CancelAllPending();
    /// The notifications still waiting, soonest first.
    static std::vector<ScheduledNotification> Pending();
    static std::string FilePath();
};

}  // namespace engine
