#pragma once
// Holds frames to a target rate when the display's vsync does not already do it: sleeps until the frame's
// release time, then spins only for the last fraction of a millisecond that a sleep cannot hit precisely.
#include <chrono>

namespace easel {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The frame time the pacer must keep, or zero when vsync alone paces the loop well enough.
    // `targetFrameRate` is Time::targetFrameRate() (<= 0: the platform default, which is the display rate);
    // `displayHz` is 0 when unknown. Without vsync the default is the display rate, or 60 Hz.
    static Clock::duration Interval(int targetFrameRate, bool vsync, int displayHz);

    // When the frame that ends at `now` may end: one interval after the previous release, keeping the grid
    // while it is less than a whole interval late; after a longer stall the grid restarts at `now`, so a
    // hitch is not followed by a burst of short frames.
    static Clock::time_point NextRelease(Clock::time_point previousRelease, Clock::time_point now,
                                         Clock::duration interval);

    // Waits for the current frame's release (returns at once when `interval` is zero).
    void Wait(Clock::duration interval);

    static constexpr Clock::duration kSpin = std::chrono::microseconds(500);
    static constexpr int kDefaultRate = 60;
    static constexpr int kMaxRate = 1000;

private:
    Clock::time_point lastRelease_{};
    bool started_ = false;
};

}  // namespace easel
