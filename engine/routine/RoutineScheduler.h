#pragma once
// RoutineScheduler: runs the routines of the scene. The frame loop calls Step() once a frame, after Update;
// it resumes, in start order, every routine whose wait is over.
//
// A routine belongs to a component. Start runs its first step inside the call. When the owner's object is
// deactivated or the owner destroyed, the routine stops: a step under way completes, and then the frames are
// destroyed (their locals' destructors run) instead of being resumed. Disabling the component alone does not
// stop its routines. Stopping may happen anywhere, also from inside the routine being stopped; stopping a
// routine destroys the chain of routines it awaits. An exception that escapes a routine is logged and ends
// that routine only. Routines and callbacks may start and stop routines and create and destroy objects while
// the scheduler steps: routines started during a Step run their first step then and wait for the next Step.
//
// An owner is checked when its routines are started, after every step and at every Step: frames of an owner
// that went inactive are destroyed at the latest at the end of the next Step. Calling StopAll(owner) when a
// component is deactivated or destroyed frees them at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace easel {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The innermost scheduler alive (the App's, or a test's).
    static RoutineScheduler& current();
    static bool exists();

    // Starts `routine` for `owner` and runs its first step now. An empty routine, or an owner that is
    // destroyed or inactive, gets an error log and an empty handle; the routine is dropped unrun.
    RoutineHandle Start(Component* owner, Routine routine);
    // Stops a routine; one running its step now completes that step first. Ended or empty handles are
    // ignored.
    void Stop(const RoutineHandle& handle);
    // Stops every routine started for `owner` (compared by address, so it also works while `owner` is being
    // destroyed).
    void StopAll(const Component* owner);

    // One frame: resumes every routine whose wait is over, in start order.
    void Step();

    // Started and neither ended nor stopped.
    bool IsRunning(const RoutineHandle& handle) const;
    // Routines started and neither ended nor stopped.
    std::size_t count() const noexcept { return running_; }
    // The routine whose step (or wait check) is running now, the innermost one when a step starts another;
    // empty between steps. A routine can stop itself with it, even in its first step.
    RoutineHandle running() const noexcept;

private:
    detail::RoutineTask* Find(std::uint64_t id) const;
    // Runs the task's suspended frame to its next suspension or its end.
    void Resume(detail::RoutineTask& task);
    // Checks the task's wait; a throwing check counts as over (the exception is rethrown at the co_await).
    bool Poll(detail::RoutineTask& task);
    void AfterStep(detail::RoutineTask& task);
    // Marks the task ended and, unless its step is under way, destroys its frames.
    void End(detail::RoutineTask& task);

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;  // start order, hence ascending ids
    detail::RoutineTask* active_ = nullptr;                    // innermost task whose code runs now
    std::size_t running_ = 0;
    bool stepping_ = false;
    bool closing_ = false;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace easel
