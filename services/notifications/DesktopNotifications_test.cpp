/*
 * Runs the service against a real file in the test app's data folder, with the clock, the log and
 * the file faults under the test's control. Most checks compare three views of one state: the
 * schedule in memory, the text on disk and the log lines. Loading is lazy, so a test has to call
 * something that uses the schedule before it looks at what loading did. Starting the game again is
 * played by building a second service on the same folder.
 */
#include "services/notifications/DesktopNotifications.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"

namespace pellimor::services {
namespace {

using easel::DateTime;
using easel::Files;
using easel::LogLevel;
using easel::testing::TestApp;

// High is the importance that the expected file text below shows as 4.
const NotificationChannel kChannel{"default", "Pellimor Channel", "Generic notifications",
                                   NotificationImportance::High};

// A reminder on channel "default", which a test has to register first or Schedule refuses it. The
// body is Japanese, so multibyte text passes through the file in each test that schedules one.
LocalNotification Reminder(DateTime fireTime, std::string title, std::string intent = "1") {
    return {"default", std::move(title), "本文", fireTime, "small", "large", std::move(intent)};
}

// Each test gets a fresh fixture, and with it its own TestApp. The helpers look at the disk
// directly, past the service, so they show what was really saved.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    // Has to be the path that a service without Settings::file resolves to, or the tests would
    // look at a file it never writes.
    std::filesystem::path File() const { return app.dataDir() / DesktopNotifications::kFileName; }
    std::string FileText() const {
        const auto text = Files::ReadAll(File());
        // A failed read comes back as its message in angle brackets, so a failing comparison
        // prints the reason instead of an empty text.
        return text.ok() ? text.value() : "<" + text.error().message + ">";
    }
    // WriteAll returns an error when it fails and nothing when it succeeds, hence ASSERT_FALSE.
    void WriteFile(std::string_view text) const { ASSERT_FALSE(Files::WriteAll(File(), text)); }
    // Names in the data folder, sorted.
    std::vector<std::string> Folder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(app.dataDir()))
            names.push_back(entry.path().filename().string());
        // directory_iterator promises no order, so the names are sorted to compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestApp app;  // now: 2026-12-23 10:00
};

TEST_F(DesktopNotificationsTest, TheFileHoldsTheChannelsAndTheScheduleIndentedInPlainUtf8) {
    DesktopNotifications service;
    service.RegisterChannel(kChannel);
    // Given out of order: the file lists them by fire time.
    service.Schedule({"default", "今夜も", "色でリラックス\n1分で",
                      DateTime::FromCivil(2026, 12, 24, 21, 0, 7), "cq_notification_icon",
                      "cq_notification_icon_large", "2"});
    service.Schedule({"default", "Paint time!", "A \"fresh\" design",
                      DateTime::FromCivil(2026, 12, 23, 21, 0, 7), "cq_notification_icon",
                      "cq_notification_icon_large", "1"});
    // Compared byte for byte: two-space indent, keys in a fixed order, Japanese left as it is, the
    // line break inside a text written as \n, and one newline at the end.
    EXPECT_EQ(FileText(), R"({
  "channels": [
    {
      "id": "default",
      "name": "Pellimor Channel",
      "description": "Generic notifications",
      "importance": 4
    }
  ],
  "scheduled": [
    {
      "channel": "default",
      "title": "Paint time!",
      "text": "A \"fresh\" design",
      "fireTime": "2026-12-23T21:00:07",
      "smallIcon": "cq_notification_icon",
      "largeIcon": "cq_notification_icon_large",
      "intentData": "1"
    },
    {
      "channel": "default",
      "title": "今夜も",
      "text": "色でリラックス\n1分で",
      "fireTime": "2026-12-24T21:00:07",
      "smallIcon": "cq_notification_icon",
      "largeIcon": "cq_notification_icon_large",
      "intentData": "2"
    }
  ]
}
)");
    EXPECT_EQ(Folder(), std::vector<std::string>{"notifications.json"}) << "no temp file is left behind";

    // The next start reads the same schedule back.
    DesktopNotifications next;
    // schedule() makes the second service load, so this compares the parsed file with the first
    // one's memory, order included.
    EXPECT_EQ(next.schedule(), service.schedule());
}

TEST_F(DesktopNotificationsTest, RemindersAreKeyedByDateChannelsByIdAndCancelAllKeepsTheChannels) {
    DesktopNotifications service;
    // Sent before any channel exists: it has to leave one error line and no entry.
    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 23, 21), "no channel yet"));
    EXPECT_EQ(app.log().Count(LogLevel::Error, "channel 'default' is not registered; 'no channel yet'"), 1);
    EXPECT_TRUE(service.schedule().scheduled().empty());

    // Three registrations under two ids: the third replaces the first at index 0, and "other"
    // stays at index 1.
    service.RegisterChannel({"default", "old name", "", NotificationImportance::Low});
    service.RegisterChannel({"other", "Other", "", NotificationImportance::Min});
    service.RegisterChannel(kChannel);
    ASSERT_EQ(service.schedule().channels().size(), 2u);
    EXPECT_EQ(service.schedule().channels()[0], kChannel) << "replaced in its place";

    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 23, 21), "first", "1"));
    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 24, 21), "second", "2"));
    // Thirty seconds later than "first" but on the same date, so it replaces it: the key is the
    // date, not the exact time. Three calls leave two entries, "again" on the 23rd and "second" on
    // the 24th.
    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 23, 21, 0, 30), "again", "3"));
    // Parsed from the disk rather than asked of the service, which shows that the replacement was
    // saved too.
    const auto reloaded = NotificationSchedule::FromText(FileText());
    ASSERT_TRUE(reloaded.ok());
    ASSERT_EQ(reloaded.value().scheduled().size(), 2u);
    EXPECT_EQ(reloaded.value().scheduled()[0].title, "again");
    EXPECT_EQ(reloaded.value().scheduled()[0].fireTime, DateTime::FromCivil(2026, 12, 23, 21, 0, 30));
    EXPECT_EQ(reloaded.value().scheduled()[1].title, "second");
    EXPECT_TRUE(
        app.log().Contains("scheduled 'again' for 2026-12-23T21:00:30 (intent data '3'), replacing "
                           "'first' of that day"));

    service.CancelAll();
    const auto cancelled = NotificationSchedule::FromText(FileText());
    ASSERT_TRUE(cancelled.ok());
    EXPECT_TRUE(cancelled.value().scheduled().empty());
    EXPECT_EQ(cancelled.value().channels().size(), 2u);
}

TEST_F(DesktopNotificationsTest, AWriteThatStopsHalfwayLeavesTheEarlierScheduleWhole) {
    DesktopNotifications service;
    service.RegisterChannel(kChannel);
    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 23, 21), "kept"));
    const std::string before = FileText();
    // Stops the save once while the temp file is written and once at the rename; at both points
    // the old file has to remain whole.
    for (const auto step : {Files::WriteStep::WriteTemp, Files::WriteStep::Rename}) {
        SCOPED_TRACE(std::string(Files::StepName(step)));
        Files::SetCrashInjector([step](Files::WriteStep s) { return s == step; });
        // The reminder enters the schedule in memory even though its save fails. In the second
        // round it replaces itself, being on the same date.
        service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 24, 21), "lost"));
        // Taken out before the next round and before the final save, which has to go through.
        Files::SetCrashInjector(nullptr);
        EXPECT_EQ(FileText(), before);
        EXPECT_EQ(app.log().Count(LogLevel::Error, "Notifications: cannot save"), 1);
        // Cleared so that the second round again counts exactly one error line.
        app.log().Clear();
    }
    // The next write carries what the stopped ones did not, and clears their temp files.
    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 25, 21), "third"));
    const auto now = NotificationSchedule::FromText(FileText());
    ASSERT_TRUE(now.ok());
    // "kept" on the 23rd, "lost" on the 24th and "third" on the 25th: a save writes the whole
    // schedule, so the last one brings in what the failed ones missed.
    EXPECT_EQ(now.value().scheduled().size(), 3u);
    EXPECT_EQ(Folder(), std::vector<std::string>{"notifications.json"});
}

TEST_F(DesktopNotificationsTest, ADamagedFileIsKeptAsideAndAFreshScheduleStarts) {
    const std::string good =
        R"({"channels":[{"id":"default","name":"n","description":"d","importance":4}],)"
        R"("scheduled":[{"channel":"default","title":"t","text":"x",)"
        R"("fireTime":"2026-12-24T21:00:00","smallIcon":"s","largeIcon":"l","intentData":"1"}]})";
    // One damaged file and a part of the error line it has to cause.
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each case fails at a different check of FromText, from the syntax down to single fields. The
    // last is refused for its byte \xff, which is not valid UTF-8.
    const std::vector<Case> cases = {
        {"{\"channels\":[", "not JSON"},
        {"[]", "not a JSON object"},
        {"{\"channels\":[]}", "\"scheduled\" is missing or not an array"},
        {"{\"channels\":[],\"scheduled\":[{}]}", "a scheduled notification's \"channel\" is missing"},
        {"{\"channels\":[{\"id\":\"a\",\"name\":\"n\",\"description\":\"d\",\"importance\":9}],\"scheduled\":"
         "[]}",
         "\"importance\" 9 is not 0 to 5"},
        {"{\"channels\":[{\"id\":\"a\",\"name\":1,\"description\":\"d\",\"importance\":4}],\"scheduled\":[]}",
         "a channel's \"name\" is not a text"},
        {[&] {
             // Both dates are 19 characters long and the JSON stays well formed; only the date is
             // impossible, as February has no 30th.
             std::string t = good;
             t.replace(t.find("2026-12-24T21:00:00"), 19, "2026-02-30T21:00:00");
             return t;
         }(),
         "the fire time \"2026-02-30T21:00:00\" is not a date"},
        {"{\"channels\":[],\"scheduled\":[],\"x\":\"\xff\"}", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes the copy the previous case left, so the checks below can only see this one's.
        std::filesystem::remove(File().string() + ".corrupt");
        WriteFile(c.text);
        app.log().Clear();
        DesktopNotifications service;
        // The first schedule() call loads the file, so the log and disk checks have to come after
        // it.
        EXPECT_TRUE(service.schedule().channels().empty());
        EXPECT_TRUE(service.schedule().scheduled().empty());
        EXPECT_EQ(app.log().Count(LogLevel::Error, c.reason), 1);
        EXPECT_EQ(app.log().Count(LogLevel::Error, "kept it as notifications.json.corrupt"), 1);
        const auto aside = Files::ReadAll(File().string() + ".corrupt");
        ASSERT_TRUE(aside.ok());
        EXPECT_EQ(aside.value(), c.text) << "kept byte for byte";
        // Moved, not copied: the original name is free until the next save.
        EXPECT_FALSE(Files::Exists(File()));
        // A damaged file that was moved aside does not block saving, so this registration creates
        // a new file.
        service.RegisterChannel(kChannel);
        EXPECT_TRUE(NotificationSchedule::FromText(FileText()).ok()) << "the fresh schedule is written";
    }
    // The format itself loads.
    WriteFile(good);
    {
        DesktopNotifications service;
        // The reminder is due on the 24th, after the app's time on the 23rd, so loading keeps it
        // instead of delivering it.
        EXPECT_EQ(service.schedule().scheduled().size(), 1u);
    }
    // A file that cannot be read now is left as it is.
    Files::SetReadFaultInjector([](const std::filesystem::path&) { return true; });
    DesktopNotifications unreadable;
    // Makes the service load, which fails and sets writeRefused_; the save that should follow the
    // registration is then skipped.
    unreadable.RegisterChannel({"other", "n", "d", NotificationImportance::Low});
    // Has to go before FileText(), which reads through the same Files and would fail as well.
    Files::SetReadFaultInjector(nullptr);
    EXPECT_EQ(FileText(), good);
    // The log was last cleared in the final case above, so this one line comes from the failed
    // load; the skipped save adds none.
    EXPECT_EQ(app.log().Count(LogLevel::Error, "that will not be saved"), 1);
}

TEST_F(DesktopNotificationsTest, RemindersPastAtStartAreDroppedAsDeliveredAndLaterOnesWhenTheirTimeComes) {
    {
        // The days from the 20th to the 22nd are already past on the app's clock, yet they stay:
        // Schedule does not look at the time, and this service loaded its file before they were
        // added.
        DesktopNotifications first;
        first.RegisterChannel(kChannel);
        for (int day = 20; day <= 25; ++day)
            first.Schedule(Reminder(DateTime::FromCivil(2026, 12, day, 21), "day " + std::to_string(day)));
    }
    app.SetNow(DateTime::FromCivil(2026, 12, 22, 21, 0, 0));  // the 22nd's reminder is due this second
    app.log().Clear();
    DesktopNotifications service;
    // Loading takes the 20th to the 22nd and leaves three. The 22nd goes too, since a reminder due
    // exactly now counts as due.
    ASSERT_EQ(service.schedule().scheduled().size(), 3u);
    EXPECT_EQ(service.schedule().scheduled().front().title, "day 23");
    EXPECT_EQ(
        app.log().Texts(LogLevel::Info),
        (std::vector<std::string>{
            "Notifications: delivered 'day 20' while the game was closed, due 2026-12-20T21:00:00 (intent "
            "data '1')",
            "Notifications: delivered 'day 21' while the game was closed, due 2026-12-21T21:00:00 (intent "
            "data '1')",
            "Notifications: delivered 'day 22' while the game was closed, due 2026-12-22T21:00:00 (intent "
            "data '1')"}));
    EXPECT_EQ(NotificationSchedule::FromText(FileText()).value(), service.schedule()) << "the file follows";

    app.log().Clear();
    service.Pump();
    EXPECT_EQ(app.log().lines().size(), 0u) << "nothing due yet";
    // An hour after the 24th's reminder: Pump takes the 23rd and the 24th together and leaves only
    // the 25th.
    app.SetNow(DateTime::FromCivil(2026, 12, 24, 22, 0, 0));
    service.Pump();
    // The text stops after "day 2" so that it matches both deliveries.
    EXPECT_EQ(app.log().Count(LogLevel::Info, "delivered 'day 2"), 2);
    EXPECT_EQ(app.log().Count(LogLevel::Info, "'day 24' now"), 1);
    EXPECT_EQ(NotificationSchedule::FromText(FileText()).value().scheduled().size(), 1u);
}

TEST_F(DesktopNotificationsTest, WithoutAFileGivenTheScheduleFollowsTheDataFolder) {
    DesktopNotifications service;
    service.RegisterChannel(kChannel);
    service.Schedule(Reminder(DateTime::FromCivil(2026, 12, 23, 21), "first folder"));
    const std::string first = FileText();
    const auto other = app.dataDir() / "other";
    // The service is not told; it finds the new path on its next call and drops what it held from
    // the first folder.
    easel::DataFolder::SetRoot(other);
    EXPECT_TRUE(service.schedule().channels().empty()) << "a fresh folder holds nothing";
    service.RegisterChannel(kChannel);
    // Back to the first folder, whose file has to be unchanged by the registration made in the
    // other.
    easel::DataFolder::SetRoot(app.dataDir());
    EXPECT_TRUE(Files::Exists(other / DesktopNotifications::kFileName));
    EXPECT_EQ(FileText(), first);
    // Loaded again from the first file, as the switch had emptied the memory.
    EXPECT_EQ(service.schedule().scheduled().size(), 1u);
}

TEST_F(DesktopNotificationsTest, TheLaunchIntentIsTheOneGivenAndIsLogged) {
    // Without an intent the constructor logs nothing, which the next line checks.
    EXPECT_EQ(DesktopNotifications().launchIntent(), std::nullopt);
    EXPECT_FALSE(app.log().Contains("opened from"));
    DesktopNotifications::Settings settings;
    settings.launchIntent = "3";
    EXPECT_EQ(DesktopNotifications(settings).launchIntent(), "3");
    EXPECT_EQ(app.log().Count(LogLevel::Info,
                              "Notifications: the app was opened from the notification with intent data '3'"),
              1);
    // Neither the constructor nor launchIntent() loads or saves.
    EXPECT_FALSE(Files::Exists(File())) << "nothing is written before the game uses the service";
}

}  // namespace
}  // namespace pellimor::services
