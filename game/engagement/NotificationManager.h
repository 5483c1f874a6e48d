#pragma once
// NotificationManager: the component on "Prefabs/NotificationManager" that CoreServices instantiates at
// start-up and keeps across scene loads. It keeps a rolling week of evening reminders scheduled with the
// device's local notifications: one a day at 21:00 (plus a few seconds drawn once a run), cycling through
// eight localised messages in the language of the moment. The save record's notificationDays remembers the
// last day scheduled (days from _baseDateTime), so each resume adds only the missing days.
//
// Every reminder fires at 21:00 on its own local calendar date (daylight-saving days too); a day whose
// 21:00 has passed already is skipped but still counts; a horizon further out than a week (the clock was
// set back) starts the week again from today. The reminders are scheduled before the horizon is saved, so
// a failed save or a stop in between re-schedules those days at the next resume (the device keeps one a
// day) instead of leaving them out.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "game/engagement/MessageData.h"

namespace Corvane::Notification {

class NotificationManager : public easel::Component {
public:
    static constexpr const char* CHANNEL_ID = "default";
    static constexpr const char* ICON_NAME = "cq_notification_icon";
    static constexpr const char* ICON_NAME_L = "cq_notification_icon_large";
    static constexpr int DEFAULT_HOUR = 21;
    static constexpr int DEFAULT_MINUTE = 0;

    NotificationManager();

    // Registers the channel.
    void Awake() override;
    // A resume (paused false) schedules the days that are missing.
    void OnApplicationPause(bool paused) override;

    // Tops the schedule up to today + 7 days.
    void ScheduleNotifications();
    void ScheduleNotification(const MessageData& data, easel::DateTime time);
    void CancelAllScheduledNotifications();
    // The index of a message for `date`: its whole days since _baseDateTime plus a random 0..999, modulo
    // the count (so a run starts anywhere in the cycle and goes on in order).
    int GetIndexForDate(std::span<const MessageData> messages, easel::DateTime date) const;
    // The intent data of the notification that opened the app, none otherwise; logged the first time.
    std::optional<std::string> GetRespondedNotificationId();
    const std::vector<MessageData>& GetMessagesForScheduling() const { return _messages; }

    // Reminders are always allowed on this platform; asking does nothing.
    bool notificationEnabled() const { return true; }
    void RequestAuthorization() {}

private:
    void ScheduleNotificationAndroid(const MessageData& data, easel::DateTime time);
    // DEFAULT_HOUR:DEFAULT_MINUTE plus this run's seconds, on `date`'s local calendar date.
    easel::DateTime FireTimeOn(easel::DateTime date);

    easel::DateTime _baseDateTime;
    std::vector<MessageData> _messages;
    // The seconds past DEFAULT_HOUR:DEFAULT_MINUTE, drawn once a run when first needed.
    std::optional<int> _offsetSeconds;
    bool _respondedIdLogged = false;
};

}  // namespace Corvane::Notification
