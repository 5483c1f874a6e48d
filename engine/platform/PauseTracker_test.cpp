// Pause and resume from window events: one report per change however many events say it, a trip away and
// back within a frame still seen, and the window in front only when both shown and focused.
#include "engine/platform/PauseTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace easel {
namespace {

using Event = void (PauseTracker::*)();
// Pointers to member functions, so a table row can list window events as data and the loop can
// replay them.
constexpr Event kMin = &PauseTracker::Minimised;
constexpr Event kRestore = &PauseTracker::Restored;
constexpr Event kLost = &PauseTracker::FocusLost;
constexpr Event kGained = &PauseTracker::FocusGained;

// One frame's events in arrival order, and what the TakeChange after them must report; an empty
// list is a frame without events.
struct Frame {
    std::vector<Event> events;
    bool paused, resumed;
};

TEST(PauseTracker, ReportsEachChangeOnce) {
    struct Case {
        std::string name;
        std::vector<Frame> frames;
    };
    // Take the paired events split over frames: losing focus pauses, minimising changes nothing,
    // restoring leaves unfocused_ set, and only the regained focus clears the last flag and
    // resumes.
    const std::vector<Case> cases = {
        {"focus lost, then nothing, then gained",
         {{{kLost}, true, false}, {{}, false, false}, {{kGained}, false, true}, {{}, false, false}}},
        {"minimise loses focus too; restore regains it",
         {{{kMin, kLost}, true, false}, {{kRestore, kGained}, false, true}}},
        {"paired events split over frames",
         {{{kLost}, true, false},
          {{kMin}, false, false},
          {{kRestore}, false, false},
          {{kGained}, false, true}}},
        {"away and back within one frame", {{{kLost, kGained}, true, true}, {{}, false, false}}},
        {"back and away again from the background",
         {{{kMin}, true, false}, {{kRestore, kMin}, false, false}}},
        {"focus while minimised does not resume", {{{kMin}, true, false}, {{kGained}, false, false}}},
        {"a restore while unfocused does not resume",
         {{{kMin, kLost}, true, false}, {{kRestore}, false, false}, {{kGained}, false, true}}},
        {"gaining focus in front is not a resume", {{{kGained, kRestore}, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tracker serves all frames of a case, since each report depends on the state the
        // previous call stored.
        PauseTracker t;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            for (Event e : c.frames[i].events) (t.*e)();
            // Called once per frame, events or not: the empty frame after a trip away and back
            // shows that the latch was cleared.
            const PauseTracker::Change change = t.TakeChange();
            EXPECT_EQ(change.paused, c.frames[i].paused);
            EXPECT_EQ(change.resumed, c.frames[i].resumed);
        }
    }
}

}  // namespace
}  // namespace easel
