#pragma once
// DesktopNotifications: the desktop stand-in of the device's local notifications. The schedule lives in
// <data>/notifications.json (the format is NotificationSchedule's), rewritten atomically whenever it
// changes, so another tool (or the next start) sees exactly what a device would hold.
//
//   - The file is read on first use (and again when the data folder changes). A file that cannot be read as a
//   schedule is kept as
//     "notifications.json.corrupt" with an error line, and a fresh schedule starts. A file that is there
//     but cannot be read is never written over.
//   - Reminders whose fire time has passed by then count as delivered while the game was closed: each is
//     dropped with one log line. Later ones are delivered (logged and dropped) by Pump() when their time
//     comes, as a device shows them.
//   - Notifications are keyed by local date: one scheduled for a date that already has one replaces it.
//     A channel registered again under its id replaces the earlier registration. A notification on a
//     channel that was never registered is refused with an error line, as a device drops it.
//   - The launch intent is given at construction (`--notification-intent ID`), none without one.
// Log lines start with "Notifications: ".
#include <filesystem>
#include <optional>
#include <string>

#include "services/notifications/NotificationSchedule.h"
#include "services/notifications/NotificationService.h"

namespace pellimor::services {

class DesktopNotifications : public NotificationService {
public:
    struct Settings {
        // Empty: kFileName in the data folder, followed when the folder changes (a new App, a test).
        std::filesystem::path file;
        // The intent data of the notification the app was opened from.
        std::optional<std::string> launchIntent;
    };
    static constexpr const char* kFileName = "notifications.json";

    DesktopNotifications();
    explicit DesktopNotifications(Settings settings);

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    std::optional<std::string> launchIntent() const override { return settings_.launchIntent; }
    void Pump() override;

    // What is scheduled now (loading the file first if that has not happened yet).
    const NotificationSchedule& schedule();
    // The schedule's file.
    std::filesystem::path file() const;

private:
    void EnsureLoaded();
    void Load();
    void Write();
    void Deliver(const LocalNotification& notification, const char* when);

    Settings settings_;
    bool loaded_ = false;
    std::filesystem::path file_;  // the file the schedule was loaded from
    // Set when the file could not be read, or was damaged and could not be moved aside: it is left
    // untouched, nothing is written over it.
    bool writeRefused_ = false;
    NotificationSchedule schedule_;
};

}  // namespace pellimor::services
