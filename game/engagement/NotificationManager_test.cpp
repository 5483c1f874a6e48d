/*
 * Runs the reminder scheduling inside a test app with a set clock and checks what the device holds
 * and what the save record claims. Install makes a fresh start whose start-up resume schedules the
 * first week; Resume and Restart then carry the same data folder on to a later moment or a new
 * process. ExpectWeek is the shared check of the result, while a fake service records the order of
 * calls. Tests that replay several cases call Install for each, so no case sees another's
 * schedule.
 */
#include "game/engagement/NotificationManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/storage/Files.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationManager.h"
#include "services/notifications/DesktopNotifications.h"
#include "services/notifications/FakeNotifications.h"

namespace Corvane::Notification {
namespace {

using easel::DateTime;
using easel::Files;
using easel::LogLevel;
using easel::testing::ScopedCurrent;
using easel::testing::ScopedReset;
using easel::testing::TestApp;
using pellimor::services::DesktopNotifications;
using pellimor::services::FakeNotifications;
using pellimor::services::LocalNotification;
using pellimor::services::NotificationService;

// Must match the manager's own base date: the expected day counts are measured from here.
const DateTime kBase = DateTime::FromCivil(2019, 11, 7);

DateTime Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return DateTime::FromCivil(year, month, day, hour, minute);
}

// The local time zone for one test; the earlier one comes back at the end.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string, since setenv may invalidate the pointer getenv returned.
        if (const char* before = std::getenv("TZ")) before_ = before;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        // A zone that was not set is removed again, because an empty TZ is not the same as none;
        // tzset makes the C library read the variable anew.
        if (before_)
            ::setenv("TZ", before_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> before_;
};

class NotificationManagerTest : public ::testing::Test {
protected:
    NotificationManagerTest() { RegisterGame(); }

    // A first start (fresh data folder, fresh device) at `now`; its start-up resume schedules. `device`
    // stands in for the desktop stand-in when given.
    void Install(DateTime now, std::string locale = "ja_JP",
                 std::shared_ptr<NotificationService> device = {}) {
        // The old app goes before the services it used are reset; the notification service is put
        // in place before the new app, whose start-up already schedules through it.
        app.reset();
        CoreServices::ResetForTests();
        Varnek::Localization::LocalizationManager::Reset();
        service = std::make_shared<DesktopNotifications>();
        NotificationService::SetCurrent(device ? device : service);
        TestApp::Options o;
        o.now = now;
        o.locale = std::move(locale);
        app = std::make_unique<TestApp>(o);
        app->Frames(1);
    }
    // A later resume at `now` (the frame before it delivers what fell due).
    void Resume(DateTime now) {
        app->SetNow(now);
        app->Frames(1);
        app->app().SetPaused(true);
        app->app().SetPaused(false);
    }
    // A new process on the same data folder: save record and schedule come from the disk.
    void Restart() {
        // The old manager must not answer the next resume alongside the new one, so it goes before
        // the services are rebuilt.
        if (NotificationManager* old = CoreServices::instance()->notificationManager())
            easel::Destroy(&old->gameObject());
        app->Frames(1);
        service = std::make_shared<DesktopNotifications>();
        NotificationService::SetCurrent(service);
        CoreServices::ResetForTests();
        CoreServices::BeforeSceneLoad();
    }
    const std::vector<LocalNotification>& Scheduled() { return service->schedule().scheduled(); }
    SaveData& Save() { return CoreServices::instance()->saveData(); }
    static std::int32_t DaysTo(DateTime day) { return DateTime::DaysBetween(kBase, day); }

    // One reminder a day from `first` on, `count` in all, each at 21:00 on that date, on the channel with the
    // icons. The ones from `runFrom` on were scheduled by one run: they share its second and take the
    // messages in order.
    void ExpectWeek(DateTime first, int count, int runFrom = 0) {
        const auto& scheduled = Scheduled();
        ASSERT_EQ(static_cast<int>(scheduled.size()), count);
        for (int i = 0; i < count; ++i) {
            const LocalNotification& n = scheduled[static_cast<std::size_t>(i)];
            SCOPED_TRACE(n.fireTime.ToIsoString());
            EXPECT_EQ(n.fireTime.Date(), first.AddDays(i));
            EXPECT_EQ(n.fireTime.hour(), 21);
            EXPECT_EQ(n.fireTime.minute(), 0);
            EXPECT_EQ(n.channel, "default");
            EXPECT_EQ(n.smallIcon, "cq_notification_icon");
            EXPECT_EQ(n.largeIcon, "cq_notification_icon_large");
            // Neighbours are compared only when both come from the last run. With runFrom 5,
            // entries 0 to 4 are older and entry 5 starts the new run, so the checks begin at
            // entry 6.
            if (i <= runFrom) continue;
            const LocalNotification& before = scheduled[static_cast<std::size_t>(i) - 1];
            EXPECT_EQ(n.fireTime.second(), before.fireTime.second());
            // Ids run from 1 to 8 and wrap: after 3 comes 4, after 8 comes 8 % 8 + 1 = 1.
            EXPECT_EQ(std::stoi(n.intentData), std::stoi(before.intentData) % 8 + 1);
        }
    }

    // Members are destroyed in reverse order: app, declared last, goes first, while the service
    // and the resets declared above it are still in place.
    const ScopedReset hooks{&easel::StartupHooks::Clear};
    const ScopedReset services{&CoreServices::ResetForTests};
    const ScopedReset texts{&Varnek::Localization::LocalizationManager::Reset};
    std::shared_ptr<DesktopNotifications> service = std::make_shared<DesktopNotifications>();
    const ScopedCurrent<NotificationService> current{service};
    std::unique_ptr<TestApp> app;
};

TEST_F(NotificationManagerTest, AFirstStartSchedulesTheWeekAheadAndSkipsAnEveningAlreadyGone) {
    struct Case {
        DateTime install;
        DateTime first;
        int count;
    };
    // At 10:00 the evening of the 23rd is still ahead, so 23 to 30 December gives eight; at 22:00
    // it has passed and seven remain. The saved horizon is 30 December both times.
    const Case cases[] = {
        {Day(2026, 12, 23, 10), Day(2026, 12, 23), 8},
        {Day(2026, 12, 23, 22), Day(2026, 12, 24), 7},
    };
    std::vector<LocalNotification> morning;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install.ToIsoString());
        Install(c.install);
        ExpectWeek(c.first, c.count);
        EXPECT_EQ(Save().notificationDays(), DaysTo(Day(2026, 12, 30)));
        EXPECT_EQ(SaveData::Load().notificationDays(), DaysTo(Day(2026, 12, 30))) << "and saved";
        // The first case is kept as the reference; the second is then compared one entry further
        // on, since its list lacks the 23rd.
        if (morning.empty()) {
            morning = Scheduled();
            continue;
        }
        // The same seed draws the same start: the evening that was gone kept its message and its place.
        for (std::size_t i = 0; i < Scheduled().size(); ++i) {
            EXPECT_EQ(Scheduled()[i], morning[i + 1]);
        }
        EXPECT_EQ(app->log().Count(LogLevel::Info, "has passed; no reminder for that day"), 1);
    }
}

TEST_F(NotificationManagerTest, LaterResumesAddOnlyTheMissingDaysAndACoveredWeekIsLeftAlone) {
    Install(Day(2026, 12, 23, 10));
    const std::vector<LocalNotification> week = Scheduled();

    int writes = 0;
    // Each write opens one temporary file, so counting that step counts writes; returning false
    // lets them go ahead.
    Files::SetFaultInjector([&](Files::WriteStep step) {
        writes += step == Files::WriteStep::OpenTemp;
        return false;
    });
    Resume(Day(2026, 12, 23, 18));
    Files::SetFaultInjector(nullptr);
    EXPECT_EQ(Scheduled(), week);
    EXPECT_EQ(writes, 0) << "nothing scheduled, nothing saved";

    // Three days on: the three evenings gone were delivered, three more are added.
    Resume(Day(2026, 12, 26, 10));
    // 26 to 30 December are left from the first run, and 31 December to 2 January are new, so the
    // new run starts at entry 5.
    ExpectWeek(Day(2026, 12, 26), 8, 5);
    EXPECT_EQ(std::vector(Scheduled().begin(), Scheduled().begin() + 5),
              std::vector(week.begin() + 3, week.end()));
    EXPECT_EQ(SaveData::Load().notificationDays(), DaysTo(Day(2027, 1, 2)));

    // A break of over a week restarts at today; the missed days are not filled in.
    Resume(Day(2027, 1, 20, 9));
    ExpectWeek(Day(2027, 1, 20), 8);
}

TEST_F(NotificationManagerTest, AHorizonPastTheWeekOrAResetSaveCancelsAndSchedulesTheWeekFromToday) {
    struct Case {
        const char* what;
        std::int32_t days;  // the save's horizon before the resume
        DateTime stale;     // a reminder the device still holds
    };
    const Case cases[] = {
        {"the clock went back 40 days", DaysTo(Day(2026, 12, 30)), Day(2026, 12, 29, 21)},
        {"the save was reset", 0, Day(2027, 1, 5, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(Day(2026, 12, 23, 10));
        // A reminder with an id outside the manager's 1 to 8. Were it to outlive the cancel, the
        // exact count of eight in ExpectWeek would fail.
        service->Schedule({"default", "stale", "", c.stale, "", "", "9"});
        Save().setNotificationDays(c.days);
        // 13 November is 40 days before the install: its limit, 20 November, lies short of the
        // horizon of 30 December, which starts the week again. A horizon of 0 is the base date,
        // far in the past, and its case runs on the day after the install.
        Resume(c.days == 0 ? Day(2026, 12, 24, 10) : Day(2026, 11, 13, 10));
        const DateTime today = c.days == 0 ? Day(2026, 12, 24) : Day(2026, 11, 13);
        ExpectWeek(today, 8);
        EXPECT_EQ(SaveData::Load().notificationDays(), DaysTo(today.AddDays(7)));
        EXPECT_EQ(app->log().Count(LogLevel::Warning, "the clock went back"), c.days == 0 ? 0 : 1);
    }
}

TEST_F(NotificationManagerTest, ANewInstallCancelsWhatTheDeviceHeldBeforeSchedulingAnything) {
    auto fake = std::make_shared<FakeNotifications>();
    Install(Day(2026, 12, 23, 10), "ja_JP", fake);
    // A new save has a day count below 1, which brings the cancel ahead of the first reminder. The
    // size is asserted first because three entries are then indexed.
    ASSERT_GE(fake->calls().size(), 3u);
    EXPECT_EQ(fake->calls()[0], "register default");
    EXPECT_EQ(fake->calls()[1], "cancel");
    // Only the start is compared, since the seconds are drawn at random; rfind from position 0
    // returns 0 just when the text begins that way.
    EXPECT_EQ(fake->calls()[2].rfind("schedule 2026-12-23T21:00:", 0), 0u);
    ASSERT_EQ(fake->channels().size(), 1u);
    EXPECT_EQ(fake->channels()[0],
              (pellimor::services::NotificationChannel{"default", "Pellimor Channel", "Generic notifications",
                                                       pellimor::services::NotificationImportance::High}));
}

TEST_F(NotificationManagerTest, EveryReminderFiresAt21OnItsLocalDateOverDaylightSavingChanges) {
    const ScopedTimeZone berlin("Europe/Berlin");
    struct Case {
        DateTime install;
        DateTime change;  // the day the clocks change
        int hoursAcross;  // real hours between that day's reminder and the one before
    };
    // Clocks go forward on 29 March 2026 and back on 25 October, so one gap in each week is an
    // hour short or long.
    const Case cases[] = {{Day(2026, 3, 26, 10), Day(2026, 3, 29), 23},
                          {Day(2026, 10, 22, 10), Day(2026, 10, 25), 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install.ToIsoString());
        Install(c.install);
        ExpectWeek(c.install.Date(), 8);
        // What the device makes of each local fire time: 21:00 on that date, whatever the offset.
        std::vector<std::time_t> instants;
        for (const LocalNotification& n : Scheduled()) {
            std::tm local{};
            local.tm_year = n.fireTime.year() - 1900;
            local.tm_mon = n.fireTime.month() - 1;
            local.tm_mday = n.fireTime.day();
            local.tm_hour = n.fireTime.hour();
            local.tm_min = n.fireTime.minute();
            local.tm_sec = n.fireTime.second();
            // Minus one lets mktime find out itself whether daylight-saving time applies on that
            // date.
            local.tm_isdst = -1;
            instants.push_back(std::mktime(&local));
            std::tm back{};
            localtime_r(&instants.back(), &back);
            EXPECT_EQ(back.tm_hour, 21);
        }
        // The change day's place in the week: with 26 March at 0, 29 March is 3, and instants[3] -
        // instants[2] must be 23 * 3600 = 82800 seconds. The second shared by the whole run makes
        // the difference exact.
        const auto at = static_cast<std::size_t>(DateTime::DaysBetween(c.install, c.change));
        EXPECT_EQ(instants[at] - instants[at - 1], c.hoursAcross * 3600);
    }
}

TEST_F(NotificationManagerTest, AStopOrAFailedSaveAfterSchedulingLeavesNoGapAndNoDuplicateDay) {
    struct Case {
        const char* what;
        int writesBeforeStop;  // of the three reminders and the save; -1: the save fails instead
    };
    const Case cases[] = {{"stop before the first reminder", 0},
                          {"stop after one reminder", 1},
                          {"stop after the reminders, before the save", 3},
                          {"the save fails", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(Day(2026, 12, 23, 10));
        app->SetNow(Day(2026, 12, 26, 10));
        app->Frames(1);  // the evenings gone are delivered

        const auto folder = app->dataDir() / "savedata.bin";
        int writes = 0;
        if (c.writesBeforeStop >= 0) {
            // The deliveries above are done, so only the writes of the coming resume are counted:
            // 31 December, 1 and 2 January, then the save. With a limit of 1 the second write
            // stops, and so does any after it, as the count never falls.
            Files::SetCrashInjector([&](Files::WriteStep step) {
                writes += step == Files::WriteStep::OpenTemp;
                return writes > c.writesBeforeStop;
            });
        } else {
            // A folder where the save file goes: its write cannot land.
            std::filesystem::remove(folder);
            std::filesystem::create_directories(folder / "x");
        }
        app->app().SetPaused(true);
        app->app().SetPaused(false);
        Files::SetCrashInjector(nullptr);
        if (c.writesBeforeStop < 0) {
            EXPECT_EQ(app->log().Count(LogLevel::Exception, "cannot write"), 1);
            std::filesystem::remove_all(folder);
        }

        // What the disk holds covers every day the saved horizon claims.
        const std::int32_t saved = SaveData::Load().notificationDays();
        // A new service object reads the schedule back from the disk; auto copies the list, as the
        // object is gone after this statement.
        const auto onDisk = DesktopNotifications().schedule().scheduled();
        ASSERT_FALSE(onDisk.empty());
        EXPECT_GE(DaysTo(onDisk.back().fireTime), saved);

        Restart();
        app->app().SetPaused(true);
        app->app().SetPaused(false);
        // Exactly eight entries on consecutive dates show neither a gap nor a double. From 31
        // December on they share one second and run in order, so days the stopped run had already
        // stored were scheduled anew.
        ExpectWeek(Day(2026, 12, 26), 8, 5);
        EXPECT_EQ(SaveData::Load().notificationDays(), DaysTo(Day(2027, 1, 2)));
    }
}

TEST_F(NotificationManagerTest, TheTextsAreTheLanguageOfTheMoment) {
    struct Case {
        const char* locale;
        const char* title1;
        const char* body1;
    };
    const Case cases[] = {
        {"ja_JP", "今夜もぬりぬりタイム",
         "新しいデザインが待っています。ひと塗りして一日をしめくくりましょう！"},
        {"en_US", "Paint time!", "A fresh design is waiting. Wind down tonight with a few easy strokes."},
        {"zh_CN", "今晚来涂一涂", "新的图案在等你，用几笔色彩为今天画上句号吧！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Install(Day(2026, 12, 23, 10), c.locale);
        const auto& scheduled = Scheduled();
        // Eight evenings in a row take each of the eight messages once, so message 1 is in the
        // list whatever start was drawn.
        const auto first = std::find_if(scheduled.begin(), scheduled.end(),
                                        [](const auto& n) { return n.intentData == "1"; });
        ASSERT_NE(first, scheduled.end());
        EXPECT_EQ(first->title, c.title1);
        EXPECT_EQ(first->text, c.body1);
        for (const auto& n : scheduled) EXPECT_FALSE(n.title.empty() || n.text.empty()) << n.intentData;
        // A text that is not empty does not prove its key was found, so the log is checked for the
        // missing-key error too.
        EXPECT_EQ(app->log().Count(LogLevel::Error, "というキーは存在しません"), 0);
    }
}

TEST_F(NotificationManagerTest, TheRespondedIdIsTheLaunchIntentLoggedOnce) {
    auto fake = std::make_shared<FakeNotifications>();
    fake->setLaunchIntent("3");
    Install(Day(2026, 12, 23, 10), "ja_JP", fake);
    NotificationManager* manager = CoreServices::instance()->notificationManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetRespondedNotificationId(), "3");
    EXPECT_EQ(manager->GetRespondedNotificationId(), "3");
    EXPECT_EQ(app->log().Count(LogLevel::Info, "NotificationManager: opened from notification '3'"), 1);
    EXPECT_EQ(manager->GetMessagesForScheduling().size(), 8u);
    EXPECT_TRUE(manager->notificationEnabled());
}

}  // namespace
}  // namespace Corvane::Notification
