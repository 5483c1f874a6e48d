/*
 * Keeps a NotificationSchedule in step with its file and reports deliveries as log lines. The
 * public calls that use the schedule go through EnsureLoaded first, which reads the file once and
 * again when its path changes, then change the schedule in memory and Write the whole of it back.
 * Load decides whether the file may be written at all: writeRefused_ stays set until another path
 * is loaded. Reminders leave the schedule through TakeDue, either while loading or in Pump.
 */
#include "services/notifications/DesktopNotifications.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/text/Quote.h"

namespace pellimor::services {

using easel::Debug;

namespace {

std::string Quoted(std::string_view text) {
    return easel::text::Quote(text);
}

}  // namespace

DesktopNotifications::DesktopNotifications() : DesktopNotifications(Settings{}) {}

DesktopNotifications::DesktopNotifications(Settings settings) : settings_(std::move(settings)) {
    if (settings_.launchIntent)
        Debug::Logf("Notifications: the app was opened from the notification with intent data {}",
                    Quoted(*settings_.launchIntent));
}

// Worked out anew on each call, which is how EnsureLoaded notices that the data folder has moved.
std::filesystem::path DesktopNotifications::file() const {
    return settings_.file.empty() ? easel::DataFolder::PathOf(kFileName) : settings_.file;
}

const NotificationSchedule& DesktopNotifications::schedule() {
    EnsureLoaded();
    return schedule_;
}

void DesktopNotifications::EnsureLoaded() {
    std::filesystem::path path = file();
    if (loaded_ && path == file_) return;
    loaded_ = true;
    // file_ has to be set before Load and Write below, since both work on it rather than on
    // file().
    file_ = std::move(path);
    // A refusal belongs to the earlier path; the new one gets its own verdict from Load.
    writeRefused_ = false;
    schedule_ = NotificationSchedule{};
    Load();
    // What fell due while the game was closed has been shown by now.
    const auto due = schedule_.TakeDue(easel::Clock::Now());
    for (const auto& n : due) Deliver(n, "while the game was closed");
    // Saved at once, so the next start does not deliver the same reminders again.
    if (!due.empty()) Write();
}

// Fills schedule_ only when the whole file parses; on the other paths it stays the empty one
// EnsureLoaded has just set.
void DesktopNotifications::Load() {
    const std::filesystem::path& path = file_;
    auto bytes = easel::Files::ReadAll(path, easel::Files::kRecordLimit);
    if (!bytes) {
        // No file yet is the normal first start: no error line, and writing stays allowed.
        if (bytes.error().notFound()) return;
        // Something is there that cannot be read now: writing would replace it unseen.
        writeRefused_ = true;
        Debug::LogErrorf(
            "Notifications: cannot read {}: {}; starting with an empty schedule that will not be saved",
            path.string(), bytes.error().message);
        return;
    }
    auto loaded = NotificationSchedule::FromText(bytes.value());
    if (loaded) {
        schedule_ = std::move(loaded).value();
        return;
    }
    std::filesystem::path aside = path;
    aside += ".corrupt";
    if (const easel::MaybeError moved = easel::Files::MoveAside(path, aside)) {
        // The damaged file still sits at the path, so a save would destroy the only copy.
        writeRefused_ = true;
        Debug::LogErrorf(
            "Notifications: cannot load {} ({}) nor move it aside ({}); starting with an empty schedule that "
            "will not be saved",
            path.string(), loaded.error().message, moved->message);
        return;
    }
    Debug::LogErrorf("Notifications: cannot load {} ({}); kept it as {} and started a fresh schedule",
                     path.string(), loaded.error().message, aside.filename().string());
}

void DesktopNotifications::Write() {
    // Silent, because Load has already logged why; the schedule goes on working in memory.
    if (writeRefused_) return;
    if (const easel::MaybeError error = easel::Files::WriteAll(file_, schedule_.ToText()))
        Debug::LogErrorf("Notifications: cannot save {}: {}", file_.string(), error->message);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    EnsureLoaded();
    // False means the same channel was already there, so neither a log line nor a rewrite is
    // needed.
    if (!schedule_.AddChannel(channel)) return;
    Debug::Logf("Notifications: channel {} registered", Quoted(channel.id));
    Write();
}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
    // Loading comes before the channel check, since the channel may be known only from an earlier
    // run's file.
    EnsureLoaded();
    if (!schedule_.HasChannel(notification.channel)) {
        Debug::LogErrorf("Notifications: channel {} is not registered; {} is not scheduled",
                         Quoted(notification.channel), Quoted(notification.title));
        return;
    }
    const std::optional<LocalNotification> replaced = schedule_.Add(notification);
    if (replaced)
        Debug::Logf("Notifications: scheduled {} for {} (intent data {}), replacing {} of that day",
                    Quoted(notification.title), notification.fireTime.ToIsoString(),
                    Quoted(notification.intentData), Quoted(replaced->title));
    else
        Debug::Logf("Notifications: scheduled {} for {} (intent data {})", Quoted(notification.title),
                    notification.fireTime.ToIsoString(), Quoted(notification.intentData));
    Write();
}

void DesktopNotifications::CancelAll() {
    EnsureLoaded();
    Debug::Logf("Notifications: cancelled all ({} scheduled)", schedule_.scheduled().size());
    // Channels survive a cancel, so with no reminders there is nothing to change in the file.
    if (schedule_.scheduled().empty()) return;
    schedule_.ClearScheduled();
    Write();
}

void DesktopNotifications::Pump() {
    if (!loaded_) return;  // nothing scheduled through this instance yet
    // The path may have changed since the last call; then this loads the other file and takes its
    // overdue reminders first.
    EnsureLoaded();
    const auto due = schedule_.TakeDue(easel::Clock::Now());
    for (const auto& n : due) Deliver(n, "now");
    if (!due.empty()) Write();
}

void DesktopNotifications::Deliver(const LocalNotification& n, const char* when) {
    Debug::Logf("Notifications: delivered {} {}, due {} (intent data {})", Quoted(n.title), when,
                n.fireTime.ToIsoString(), Quoted(n.intentData));
}

}  // namespace pellimor::services
