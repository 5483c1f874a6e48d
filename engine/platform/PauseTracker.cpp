/*
 * The event setters latch a move from front to background, and TakeChange weighs that latch
 * against the state it last reported.
 */
#include "engine/platform/PauseTracker.h"

namespace easel {

void PauseTracker::Set(bool& flag, bool value) {
    const bool wasBackground = inBackground();
    flag = value;
    if (!wasBackground && inBackground()) leftForeground_ = true;
}

PauseTracker::Change PauseTracker::TakeChange() {
    const bool now = inBackground();
    Change change;
    if (!reportedBackground_) {
        change.paused = leftForeground_;
        change.resumed = leftForeground_ && !now;
    } else {
        change.resumed = !now;
    }
    reportedBackground_ = now;
    // Cleared even where the branch above ignored it: restore then minimise sets it again, and a
    // later call would report a false pause.
    leftForeground_ = false;
    return change;
}

}  // namespace easel
