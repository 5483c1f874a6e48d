#pragma once
// NotificationService: the device's local notifications. The game registers a channel, schedules
// notifications on it (title, text, local fire time, small and large icon, intent data) and can cancel every
// one it scheduled; the service also tells the intent data of the notification that opened the app.
//
// The device delivers a notification at its fire time; Pump(), called once a frame on the main thread
// (ServicePump), is where a service does that work. Scheduling returns at once and is final: a schedule
// that was accepted survives the process ending right afterwards.
//
// The game reaches the device through current(): the one installed with SetCurrent, else a desktop
// stand-in made on first use. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace pellimor::services {

// How insistently a channel's notifications interrupt (the Android levels).
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4, Max = 5 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;

    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    std::string channel;
    std::string title;
    std::string text;
    easel::DateTime fireTime;  // local date and time
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData;

    bool operator==(const LocalNotification&) const = default;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;

    // Registers a channel; one with the same id is replaced.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    // Cancels every notification this app has scheduled; the channels stay.
    virtual void CancelAll() = 0;
    // The intent data of the notification that opened the app; none when it was opened otherwise.
    virtual std::optional<std::string> launchIntent() const = 0;
    // Delivers what has fallen due; call once per frame.
    virtual void Pump() = 0;

    static NotificationService& current();
    // Installs `service` (null: back to the desktop stand-in on next use); returns the one it replaces.
    static std::shared_ptr<NotificationService> SetCurrent(std::shared_ptr<NotificationService> service);
};

}  // namespace pellimor::services
