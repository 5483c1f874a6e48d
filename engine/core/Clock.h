#pragma once
// The wall clock: local date and time. In headless runs it follows the virtual clock, starting at `--now` (or
// the real time at start-up), so play times, sound end estimates and notification dates are deterministic.
#include "engine/core/DateTime.h"

namespace easel {

class Clock {
public:
    static DateTime Now();
    // The real local time of the machine.
    static DateTime RealNow();
    // Follow the engine's clock (Time::realtimeSinceStartup) from this start.
    static void FollowEngineClock(DateTime start);
    // Read the machine's real time (desktop runs).
    static void UseRealTime();
    // Tests: jump the virtual start so that Now() reads `now` at this instant.
    static void Set(DateTime now);
};

}  // namespace easel
