#pragma once
// A local calendar date and time (no time zone), with millisecond resolution, and date arithmetic.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace easel {

class DateTime {
public:
    DateTime() = default;
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime FromMilliseconds(std::int64_t msSinceEpoch) { return DateTime(msSinceEpoch); }
    // "YYYY-MM-DDTHH:MM:SS"; none for anything else or an impossible date.
    static std::optional<DateTime> ParseIso(std::string_view text);
    static bool IsValidCivil(int year, int month, int day, int hour, int minute, int second);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    // 0 = Sunday … 6 = Saturday.
    int dayOfWeek() const;

    // Midnight of the same day.
    DateTime Date() const;
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(std::int64_t ms) const { return DateTime(ms_ + ms); }

    // Whole calendar days from a's date to b's date (b − a), ignoring the time of day.
    static int DaysBetween(const DateTime& a, const DateTime& b);
    // Seconds from a to b (b − a).
    static double SecondsBetween(const DateTime& a, const DateTime& b);

    std::int64_t milliseconds() const { return ms_; }
    // "YYYY-MM-DDTHH:MM:SS"
    std::string ToIsoString() const;

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(std::int64_t ms) : ms_(ms) {}
    struct Civil {
        int year, month, day;
    };
    Civil civil() const;
    std::int64_t msOfDay() const;

    std::int64_t ms_ = 0;  // milliseconds since 1970-01-01T00:00:00 on the local calendar
};

}  // namespace easel
