/*
 * Keeps scheduled notifications in a JSON file and nothing in memory between calls. Schedule and
 * CancelAllPending read the whole file, change the result and write it back, while Pending only
 * reads. Reading drops the entries that are already due, so they leave the file at the next write.
 */
#include "engine/services/Notifications.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/FileIO.hpp"
#include "engine/core/WallClock.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

struct Schedule {
    // Saved with the items, so ids are not reused after a cancel; it starts again at 1 when the
    // file is absent or unreadable.
    int nextId = 1;
    std::vector<ScheduledNotification> items;
};

Json ToJson(const ScheduledNotification& n) {
    const auto& c = n.content;
    return Json{{"id", n.id},
                {"dueAt", n.dueAt},
                {"title", c.title},
                {"subtitle", c.subtitle},
                {"body", c.body},
                {"userData", c.userData},
                {"categoryIdentifier", c.categoryIdentifier},
                {"smallIcon", c.smallIcon},
                {"largeIcon", c.largeIcon}};
}

ScheduledNotification FromJson(const Json& j) {
    ScheduledNotification n;
    // A missing field takes its default, but one of the wrong type throws, and Read then discards
    // the whole schedule.
    n.id = j.value("id", 0);
    n.dueAt = j.value("dueAt", std::int64_t{0});
    auto& c = n.content;
    c.title = j.value("title", "");
    c.subtitle = j.value("subtitle", "");
    c.body = j.value("body", "");
    c.userData = j.value("userData", std::map<std::string, std::string>{});
    c.categoryIdentifier = j.value("categoryIdentifier", "");
    c.smallIcon = j.value("smallIcon", "");
    c.largeIcon = j.value("largeIcon", "");
    return n;
}

// An unreadable file is treated as empty: the schedule is the device's, not the game's data.
Schedule Read() {
    Schedule s;
    auto text = ReadFile(LocalNotifications::FilePath());
    if (!text) return s;
    try {
        Json j = Json::parse(*text);
        s.nextId = j.value("nextId", 1);
        for (const auto& item : j.at("pending")) s.items.push_back(FromJson(item));
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("Notifications: ignoring an unreadable schedule: ") + e.what());
        return {};
    }
    const std::int64_t now = WallClock::Now();
    // An entry due at exactly the current second already counts as delivered.
    std::erase_if(s.items, [now](const ScheduledNotification& n) { return n.dueAt <= now; });
    return s;
}

bool Write(const Schedule& s) {
    Json pending = Json::array();
    for (const auto& n : s.items) pending.push_back(ToJson(n));
    Json j{{"nextId", s.nextId}, {"pending", pending}};
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw out of Write.
    if (WriteFileAtomically(LocalNotifications::FilePath(), j.dump(2, ' ', false, Json::error_handler_t::replace)))
        return true;
    Debug::LogError("Notifications: cannot write \"" + LocalNotifications::FilePath() + "\"");
    return false;
}

}  // namespace

int LocalNotifications::Schedule(const NotificationContent& content, std::chrono::seconds delay) {
    auto s = Read();
    // At clock time 1000, a delay of 60 s gives dueAt 1060. With a delay of zero or less the entry
    // still gets an id, but the next read drops it unless the clock goes back.
    ScheduledNotification n{s.nextId++, WallClock::Now() + delay.count(), content};
    s.items.push_back(n);
    // The stable sort keeps notifications due in the same second in the order they were scheduled.
    std::stable_sort(s.items.begin(), s.items.end(), [](const auto& a, const auto& b) { return a.dueAt < b.dueAt; });
    return Write(s) ? n.id : 0;
}

void LocalNotifications::CancelAllPending() {
    auto s = Read();
    // Only the items go; nextId is written back as it was.
    s.items.clear();
    Write(s);
}

std::vector<ScheduledNotification> LocalNotifications::Pending() { return Read().items; }

std::string LocalNotifications::FilePath() { return Application::persistentDataPath() + "/notifications.json"; }

}  // namespace engine
