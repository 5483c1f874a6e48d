/*
 * Keeps a week of evening reminders scheduled ahead on the device, topped up whenever the app
 * comes back from a pause. The save record holds the last day covered as a count of days from a
 * fixed base date; scheduling turns it into a date, moves it to yesterday when it lies behind
 * today or too far ahead, and walks from there to seven days past today. Each day takes the next
 * message of the cycle, and its text is looked up just before it goes to the notification service.
 */
#include "game/engagement/NotificationManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/text/Quote.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationManager.h"
#include "services/notifications/NotificationService.h"

namespace Corvane::Notification {

using easel::DateTime;
using easel::Debug;
using pellimor::services::NotificationService;
using Varnek::Localization::LocalizationManager;

namespace {

constexpr int kWeekDays = 7;
constexpr double kSecondsPerDay = 86'400.0;

}  // namespace

// The base date is the zero point of the saved day count, so moving it would shift every horizon
// already saved: 2610 stands for 2026-12-30 only with this date.
NotificationManager::NotificationManager()
    : _baseDateTime(DateTime::FromCivil(2019, 11, 7)),
      _messages{
          {"1", "notification_title_1", "notification_body_1"},
          {"2", "notification_title_2", "notification_body_2"},
          {"3", "notification_title_3", "notification_body_3"},
          {"4", "notification_title_4", "notification_body_4"},
          {"5", "notification_title_5", "notification_body_5"},
          {"6", "notification_title_6", "notification_body_6"},
          {"7", "notification_title_7", "notification_body_7"},
          {"8", "notification_title_8", "notification_body_8"},
      } {}

void NotificationManager::Awake() {
    NotificationService::current().RegisterChannel({CHANNEL_ID, "Pellimor Channel", "Generic notifications",
                                                    pellimor::services::NotificationImportance::High});
}

void NotificationManager::OnApplicationPause(bool paused) {
    if (!paused) ScheduleNotifications();
}

void NotificationManager::ScheduleNotifications() {
    CoreServices* services = CoreServices::instance();
    if (!services) {
        Debug::LogError(
            "NotificationManager.ScheduleNotifications: there is no CoreServices; nothing scheduled");
        return;
    }
    SaveData& saveData = services->saveData();
    const std::int32_t days = saveData.notificationDays();
    // A count below 1 means no horizon is on record, so reminders the device may still hold are
    // cleared before a new week is laid down.
    if (days < 1) CancelAllScheduledNotifications();

    const DateTime now = easel::Clock::Now();
    const DateTime today = now.Date();
    DateTime scheduledUntil = _baseDateTime.AddDays(days);
    const DateTime limit = today.AddDays(kWeekDays);
    if (limit < scheduledUntil) {
        // Only a clock or time zone set back puts the horizon past a week: its reminders are for dates that
        // are no longer the coming week, and waiting for them to come round would leave the player without
        // any for as long.
        Debug::LogWarningf(
            "NotificationManager: the schedule reaches {}, past {} (the clock went back); scheduling the "
            "week again from today",
            scheduledUntil.ToIsoString(), limit.ToIsoString());
        CancelAllScheduledNotifications();
        // Yesterday, because the loop below steps one day on before it schedules, which makes
        // today the first date.
        scheduledUntil = today.AddDays(-1);
    }
    // Equal dates mean the week is covered: a second resume on the same day ends here, with no
    // random draw and no save.
    if (limit <= scheduledUntil) return;

    // Missed days are not filled in.
    if (scheduledUntil < today) scheduledUntil = today.AddDays(-1);
    // The message of the last covered day; the loop moves on before using it. With 22 December
    // 2026 (day 2602) and a draw of 5, 2607 % 8 is 7, so 23 December takes index 0.
    int index = GetIndexForDate(_messages, scheduledUntil);
    const int count = static_cast<int>(_messages.size());
    // Date and index advance at the top, so a skipped evening still uses up its message and the
    // last pass covers the limit itself. From 22 to 30 December that is eight passes.
    for (DateTime date = scheduledUntil; date < limit;) {
        date = date.AddDays(1);  // a calendar day: dates are local, without a zone
        index = (index + 1) % count;
        const DateTime fireTime = FireTimeOn(date);
        // A reminder for a moment gone would pop up at once; that day is over for reminders.
        if (fireTime <= now) {
            Debug::Logf("NotificationManager: {} has passed; no reminder for that day",
                        fireTime.ToIsoString());
            continue;
        }
        ScheduleNotification(_messages[static_cast<std::size_t>(index)], fireTime);
    }
    saveData.setNotificationDays(DateTime::DaysBetween(_baseDateTime, limit));
    saveData.Save();
}

DateTime NotificationManager::FireTimeOn(DateTime date) {
    if (!_offsetSeconds) _offsetSeconds = easel::Random::Range(0, 60);
    // On the local calendar, so a daylight-saving day still gets its reminder at 21:00.
    return DateTime::FromCivil(date.year(), date.month(), date.day(), DEFAULT_HOUR, DEFAULT_MINUTE,
                               *_offsetSeconds);
}

void NotificationManager::ScheduleNotification(const MessageData& data, DateTime time) {
    ScheduleNotificationAndroid(data, time);
}

void NotificationManager::ScheduleNotificationAndroid(const MessageData& data, DateTime time) {
    pellimor::services::LocalNotification n;
    n.channel = CHANNEL_ID;
    n.title = LocalizationManager::GetText(data.title());
    n.text = LocalizationManager::GetText(data.body());
    n.fireTime = time;
    n.smallIcon = ICON_NAME;
    n.largeIcon = ICON_NAME_L;
    n.intentData = data.id();
    NotificationService::current().Schedule(n);
}

void NotificationManager::CancelAllScheduledNotifications() {
    NotificationService::current().CancelAll();
}

// The absolute value keeps the sum non-negative for a date before the base, so the remainder is a
// valid index; an empty list returns early because a remainder by zero is undefined.
int NotificationManager::GetIndexForDate(std::span<const MessageData> messages, DateTime date) const {
    if (messages.empty()) return 0;
    const double wholeDays = std::trunc(DateTime::SecondsBetween(_baseDateTime, date) / kSecondsPerDay);
    const auto days = static_cast<long long>(std::abs(wholeDays));
    return static_cast<int>((days + easel::Random::Range(0, 1000)) % static_cast<long long>(messages.size()));
}

std::optional<std::string> NotificationManager::GetRespondedNotificationId() {
    std::optional<std::string> id = NotificationService::current().launchIntent();
    // The service is asked on every call; the flag only holds back the repeated log line.
    if (!_respondedIdLogged) {
        _respondedIdLogged = true;
        Debug::Logf("NotificationManager: opened from notification {}",
                    id ? easel::text::Quote(*id) : "none");
    }
    return id;
}

}  // namespace Corvane::Notification
