#pragma once
// FakeNotifications: a scriptable notification service for tests. It keeps every call in order, scheduling
// included (no replacing by date, so a test sees a day scheduled twice), and reports the launch intent the
// test sets.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/notifications/NotificationService.h"

namespace pellimor::services {

class FakeNotifications : public NotificationService {
public:
    void setLaunchIntent(std::optional<std::string> intent) { launchIntent_ = std::move(intent); }

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    int cancels() const { return cancels_; }
    // Every call as "register <id>", "schedule <fire time>" or "cancel", in order.
    const std::vector<std::string>& calls() const { return calls_; }

    void RegisterChannel(const NotificationChannel& channel) override {
        channels_.push_back(channel);
        calls_.push_back("register " + channel.id);
    }
    void Schedule(const LocalNotification& notification) override {
        scheduled_.push_back(notification);
        calls_.push_back("schedule " + notification.fireTime.ToIsoString());
    }
    void CancelAll() override {
        ++cancels_;
        scheduled_.clear();
        calls_.push_back("cancel");
    }
    std::optional<std::string> launchIntent() const override { return launchIntent_; }
    void Pump() override {}

private:
    std::optional<std::string> launchIntent_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    int cancels_ = 0;
    std::vector<std::string> calls_;
};

}  // namespace pellimor::services
