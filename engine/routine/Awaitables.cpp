#include "engine/routine/Awaitables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace easel {
namespace {

bool Always(const void*, std::uint64_t) {
    return true;
}

// A wait of NaN seconds is a caller's bug: say so and wait the shortest time. Negative waits are one frame.
double SanitisedSeconds(double seconds, const char* what) {
    if (std::isnan(seconds)) {
        Debug::LogErrorf("{}: the duration is NaN; waiting one frame", what);
        return 0;
    }
    return std::max(seconds, 0.0);
}

// Game time is a float: a deadline within two of its steps counts as reached, so rounding never costs a frame
// (1 s at 60 frames a second resumes after exactly 60 frames).
double FloatSlack(double t) {
    if (!std::isfinite(t)) return 0;
    const float f = static_cast<float>(std::fabs(t));
    return 2.0 * static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity()) - f);
}

// Real time is summed in double from frame deltas such as 1/60 that binary cannot hold exactly.
double DoubleSlack(double t) {
    return std::isfinite(t) ? 1e-9 * std::max(1.0, std::fabs(t)) : 0;
}

}  // namespace

void WaitFrame::await_suspend(detail::RoutineFrame frame) const noexcept {
    detail::SuspendOn(frame.promise().task(), frame, detail::WaitCondition{&Always, nullptr, 0});
}

void WaitSeconds::await_suspend(detail::RoutineFrame frame) noexcept {
    deadline_ = static_cast<double>(Time::time()) + SanitisedSeconds(seconds_, "WaitSeconds");
    detail::SuspendOn(frame.promise().task(), frame, detail::WaitCondition{&Reached, this, 0});
}

bool WaitSeconds::Reached(const void* self, std::uint64_t) {
    const double deadline = static_cast<const WaitSeconds*>(self)->deadline_;
    return static_cast<double>(Time::time()) >= deadline - FloatSlack(deadline);
}

void WaitRealtime::await_suspend(detail::RoutineFrame frame) noexcept {
    deadline_ = Time::realtimeSinceStartupAsDouble() + SanitisedSeconds(seconds_, "WaitRealtime");
    detail::SuspendOn(frame.promise().task(), frame, detail::WaitCondition{&Reached, this, 0});
}

bool WaitRealtime::Reached(const void* self, std::uint64_t) {
    const double deadline = static_cast<const WaitRealtime*>(self)->deadline_;
    return Time::realtimeSinceStartupAsDouble() >= deadline - DoubleSlack(deadline);
}

bool WaitPoll::await_ready() const {
    if (ready_) return ready_(context_, value_);
    Debug::LogError("WaitPoll without a ready function: not waiting");
    return true;
}

void WaitPoll::await_suspend(detail::RoutineFrame frame) noexcept {
    task_ = frame.promise().task();
    detail::SuspendOn(task_, frame, detail::WaitCondition{ready_, context_, value_});
}

}  // namespace easel
