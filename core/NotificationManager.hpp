#pragma once
// Schedules the daily-reward reminder through the device's local notifications. The first
// instance lives for the whole run; a later copy removes itself.
// Fields set in scenes/ServicesContent.cpp (BuildPersistentServices).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Notifications.hpp"

class NotificationManager : public engine::Behaviour {
public:
    ENGINE_COMPONENT(NotificationManager)

    inline static engine::Ref<NotificationManager> Instance;

    void Awake() override;

    /// Replaces every pending notification with the reminder, due 24 hours from now.
    void CreateNotification24Hours();
    /// The reminder's content.
    engine::NotificationContent PrepareNotificationContent24Hours() const;
};
