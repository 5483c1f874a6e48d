/*
 * Gives the local date and time from the system clock or, once a start is set, from that start
 * plus the engine time elapsed since. A file-level flag picks the source.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Time.h"

namespace easel {
namespace {

bool g_virtual = false;
// Both start values are meaningful only while g_virtual is true.
DateTime g_start;
double g_startEngineTime = 0;

}  // namespace

DateTime Clock::RealNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec, ms);
}

DateTime Clock::Now() {
    if (!g_virtual) return RealNow();
    // With a start of 10:00:00 taken at engine time 5.0, a read at 12.5 gives 10:00:07.5.
    return g_start.AddSeconds(Time::realtimeSinceStartupAsDouble() - g_startEngineTime);
}

void Clock::FollowEngineClock(DateTime start) {
    g_virtual = true;
    g_start = start;
    g_startEngineTime = Time::realtimeSinceStartupAsDouble();
}

void Clock::UseRealTime() {
    g_virtual = false;
}

void Clock::Set(DateTime now) {
    FollowEngineClock(now);
}

}  // namespace easel
