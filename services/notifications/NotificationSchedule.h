#pragma once
// NotificationSchedule: the channels and the pending notifications of the desktop notification stand-in, and
// their file text:
//   {"channels":[{"id","name","description","importance"}],
//    "scheduled":[{"channel","title","text","fireTime":"YYYY-MM-DDTHH:MM:SS","smallIcon","largeIcon",
//                  "intentData"}]}
// indented by two spaces, texts as plain UTF-8, importance as its number (0..5), fire times local.
// Pending notifications are kept in fire-time order and keyed by local date: one a day, a later one for the
// same date replacing the earlier. Channels are keyed by id and keep the place of their first registration.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Result.h"
#include "services/notifications/NotificationService.h"

namespace pellimor::services {

class NotificationSchedule {
public:
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }

    // Adds the channel, or replaces the one with its id. Texts are stored as valid UTF-8. Returns whether
    // anything changed.
    bool AddChannel(NotificationChannel channel);
    bool HasChannel(std::string_view id) const;
    // Adds the notification in fire-time order; returns the one it replaced on the same local date.
    std::optional<LocalNotification> Add(LocalNotification notification);
    // Removes and returns the notifications due at `now` (fire time not after it), earliest first.
    std::vector<LocalNotification> TakeDue(const easel::DateTime& now);
    void ClearScheduled() { scheduled_.clear(); }

    std::string ToText() const;
    // A schedule from the file's text; Invalid (with the reason) for anything that is not that format.
    static easel::Result<NotificationSchedule> FromText(std::string_view text);

    bool operator==(const NotificationSchedule&) const = default;

private:
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
};

}  // namespace pellimor::services
