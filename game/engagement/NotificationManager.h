#pragma once
// NotificationManager: the component on "Prefabs/NotificationManager" that CoreServices instantiates at
// start-up and keeps across scene loads. It owns the game's daily reminders: a rolling week of local
// notifications on the channel below, one a day at 21:00. This build schedules none yet, so the component
// holds only the channel and icon settings the schedule is sent with.
#include "engine/core/Component.h"

namespace Corvane::Notification {

class NotificationManager : public easel::Component {
public:
    static constexpr const char* CHANNEL_ID = "default";
    static constexpr const char* ICON_NAME = "cq_notification_icon";
    static constexpr const char* ICON_NAME_L = "cq_notification_icon_large";
    static constexpr int DEFAULT_HOUR = 21;
    static constexpr int DEFAULT_MINUTE = 0;

    // Reminders are always allowed on this platform.
    bool notificationEnabled() const { return true; }
};

}  // namespace Corvane::Notification
