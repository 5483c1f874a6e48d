// When the pacer sleeps and for how long, and how it keeps its grid: the decisions only, never the real
// clock.
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace easel {
namespace {

using namespace std::chrono_literals;
using D = FramePacer::Clock::duration;

D PerSecond(int fps) {
    return std::chrono::duration_cast<D>(std::chrono::duration<double>(1.0 / fps));
}

TEST(FramePacer, PacesOnlyWhenVsyncDoesNot) {
    struct Case {
        std::string name;
        int target;
        bool vsync;
        int displayHz;
        D expected;
    };
    const std::vector<Case> cases = {
        {"default with vsync", -1, true, 60, D::zero()},
        {"default with vsync, rate unknown", -1, true, 0, D::zero()},
        {"default without vsync: the display rate", -1, false, 144, PerSecond(144)},
        {"default without vsync, rate unknown", -1, false, 0, PerSecond(60)},
        {"target below the display rate", 30, true, 60, PerSecond(30)},
        {"target at the display rate", 60, true, 60, D::zero()},
        {"target above the display rate", 120, true, 60, D::zero()},
        {"target with vsync, rate unknown", 30, true, 0, PerSecond(30)},
        {"target without vsync", 120, false, 60, PerSecond(120)},
        {"absurd target is capped", 100000, false, 60, PerSecond(FramePacer::kMaxRate)},
        {"zero is the default", 0, false, 0, PerSecond(60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramePacer::Interval(c.target, c.vsync, c.displayHz), c.expected);
    }
}

TEST(FramePacer, KeepsTheGridUnlessAWholeFrameLate) {
    const FramePacer::Clock::time_point t0{std::chrono::seconds(100)};
    const D frame = 10ms;
    // Early: wait for the grid.
    EXPECT_EQ(FramePacer::NextRelease(t0, t0 + 3ms, frame), t0 + frame);
    // Slightly late: stay on the grid, so the next frame is shorter and the average rate holds.
    EXPECT_EQ(FramePacer::NextRelease(t0, t0 + 15ms, frame), t0 + frame);
    // A stall of a whole frame or more: start again from now, no burst of catch-up frames.
    EXPECT_EQ(FramePacer::NextRelease(t0, t0 + 20ms, frame), t0 + 20ms);
    EXPECT_EQ(FramePacer::NextRelease(t0, t0 + 500ms, frame), t0 + 500ms);
}

}  // namespace
}  // namespace easel
