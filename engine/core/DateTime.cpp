/*
 * Stores a moment as a signed count of milliseconds since 1970-01-01 and converts it to and from
 * calendar fields. Reading a field splits the count into a day number and the milliseconds within
 * that day, using floored division so that dates before 1970 work. Adding and comparing use the
 * count alone, with no time zone or daylight saving. Parsing checks the fields before building a
 * value, but FromCivil converts what it is given unchecked.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/text/ParseNumber.h"

namespace easel {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Howard Hinnant's civil-from-days algorithms (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day at the very end: January and February
    // count towards the previous year.
    y -= m <= 2;
    // Subtracting 399 turns truncation into flooring for negative years: -1 gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year. For 7 November the month index is 8, (153 * 8 + 2) / 5 is 245,
    // and adding 6 gives 251.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Moves day zero from 1 March of year 0 to 1970-01-01: that date has era 4 and doe 135080, so
    // 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days first; otherwise the last day of a leap cycle would
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Index 0 is March and 9 is December; 10 and 11 are January and February, which the next line
    // moves to the following calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division truncates towards zero. One millisecond before 1970 would land on day 0, but
    // the correction makes it day -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must already be 1 to 12, as it indexes the table directly.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ParseFixed(std::string_view s, int& out) {
    const std::optional<int> value = text::ParseNumber<int>(s);
    out = value.value_or(0);
    return value.has_value();
}

std::int64_t RoundMs(double ms) {
    return static_cast<std::int64_t>(std::llround(ms));
}

}  // namespace

bool DateTime::IsValidCivil(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The LL constants force 64-bit arithmetic.
    return DateTime(days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    // Checking each digit keeps signs and spaces away from the number parser, so a field such as
    // "-1" is refused.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!ParseFixed(t.substr(0, 4), y) || !ParseFixed(t.substr(5, 2), mo) || !ParseFixed(t.substr(8, 2), d) ||
        !ParseFixed(t.substr(11, 2), h) || !ParseFixed(t.substr(14, 2), mi) ||
        !ParseFixed(t.substr(17, 2), s))
        return std::nullopt;
    if (!IsValidCivil(y, mo, d, h, mi, s)) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

DateTime::Civil DateTime::civil() const {
    Civil c{};
    CivilFromDays(FloorDiv(ms_, kMsPerDay), c.year, c.month, c.day);
    return c;
}

std::int64_t DateTime::msOfDay() const {
    // Stays within 0 to 86399999 even before 1970: a count of -1 gives 86399999, which reads as
    // 23:59:59.999.
    return ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay;
}

int DateTime::year() const {
    return civil().year;
}
int DateTime::month() const {
    return civil().month;
}
int DateTime::day() const {
    return civil().day;
}
int DateTime::hour() const {
    return static_cast<int>(msOfDay() / 3'600'000);
}
int DateTime::minute() const {
    return static_cast<int>(msOfDay() / 60'000 % 60);
}
int DateTime::second() const {
    return static_cast<int>(msOfDay() / 1000 % 60);
}
int DateTime::millisecond() const {
    return static_cast<int>(msOfDay() % 1000);
}
int DateTime::dayOfWeek() const {
    const std::int64_t days = FloorDiv(ms_, kMsPerDay);  // 1970-01-01 was a Thursday
    // Day 0 gives 4, Thursday. The added 7 keeps the sum positive when days % 7 is negative: day
    // -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay);
}
DateTime DateTime::AddDays(double days) const {
    // Fractions count, rounded to the nearest millisecond: 0.5 adds 43200000.
    return DateTime(ms_ + RoundMs(days * kMsPerDay));
}
DateTime DateTime::AddHours(double hours) const {
    return DateTime(ms_ + RoundMs(hours * 3'600'000.0));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return DateTime(ms_ + RoundMs(minutes * 60'000.0));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return DateTime(ms_ + RoundMs(seconds * 1000.0));
}

int DateTime::DaysBetween(const DateTime& a, const DateTime& b) {
    // Each side is floored to its date before subtracting, so 23:30 to 00:30 counts as one day.
    return static_cast<int>(FloorDiv(b.ms_, kMsPerDay) - FloorDiv(a.ms_, kMsPerDay));
}

double DateTime::SecondsBetween(const DateTime& a, const DateTime& b) {
    return static_cast<double>(b.ms_ - a.ms_) / 1000.0;
}

std::string DateTime::ToIsoString() const {
    const Civil c = civil();
    // Milliseconds are dropped, so parsing this text back can give a slightly earlier value.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, hour(), minute(),
                       second());
}

}  // namespace easel
