/*
 * Keeps one persistent object that books a local reminder a day ahead, building the content first
 * and then replacing whatever is pending.
 */
#include "core/NotificationManager.hpp"

#include <chrono>

void NotificationManager::Awake() {
    if (Instance) {
        engine::Destroy(gameObject());
        // Without this return the copy would take over Instance and be kept across scenes.
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

engine::NotificationContent NotificationManager::PrepareNotificationContent24Hours() const {
    engine::NotificationContent c;
    c.title = "Collect Rewards!";
    c.subtitle = "Ready to collect your rewards_";
    c.body = "Click here to collect your rewards now!";
    c.userData = {{"string", "COLLECT"}};
    c.categoryIdentifier = "com.rewards.reminder";
    c.smallIcon = "ic_stat_qmrk";
    c.largeIcon = "ic_stat_qmrk";
    return c;
}

void NotificationManager::CreateNotification24Hours() {
    const engine::NotificationContent content = PrepareNotificationContent24Hours();
    // Cancelling comes first, since afterwards it would remove the new reminder too.
    engine::LocalNotifications::CancelAllPending();
    engine::LocalNotifications::Schedule(content, std::chrono::hours(24));
}
