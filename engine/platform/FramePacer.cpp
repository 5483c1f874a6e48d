/*
 * Paces a frame loop by turning the target rate, vsync state and display rate into an interval,
 * then holding each Wait until a release time scheduled from the previous one.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace easel {

FramePacer::Clock::duration FramePacer::Interval(int targetFrameRate, bool vsync, int displayHz) {
    int rate = 0;
    if (targetFrameRate > 0) {
        // Vsync already holds the loop at the display rate; asking for that or more needs no sleeping.
        if (vsync && displayHz > 0 && targetFrameRate >= displayHz) return Clock::duration::zero();
        rate = targetFrameRate;
    } else {
        if (vsync) return Clock::duration::zero();
        rate = displayHz > 0 ? displayHz : kDefaultRate;
    }
    rate = std::min(rate, kMaxRate);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::NextRelease(Clock::time_point previousRelease,
                                                      Clock::time_point now, Clock::duration interval) {
    const Clock::time_point due = previousRelease + interval;
    // A small delay keeps the schedule so later frames catch up; a full interval late restarts it.
    // With 16 ms and due at 116, now 120 gives 116, but 132 gives 132.
    return now - due >= interval ? now : due;
}

void FramePacer::Wait(Clock::duration interval) {
    const Clock::time_point now = Clock::now();
    if (interval <= Clock::duration::zero() || !started_) {
        started_ = true;
        lastRelease_ = now;
        return;
    }
    const Clock::time_point release = NextRelease(lastRelease_, now, interval);
    lastRelease_ = release;
    // Sleeping can overshoot, so it stops kSpin early and the yield loop covers the rest.
    if (release - now > kSpin) std::this_thread::sleep_until(release - kSpin);
    while (Clock::now() < release) std::this_thread::yield();
}

}  // namespace easel
