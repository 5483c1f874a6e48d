/*
 * Lets a routine wait on a handle by id, polled through Ended.
 */
#include "engine/routine/RoutineHandle.h"

#include "engine/core/Debug.h"
#include "engine/routine/RoutineScheduler.h"

namespace easel {

WaitPoll RoutineHandle::operator co_await() const noexcept {
    return WaitPoll(&RoutineHandle::Ended, nullptr, id_);
}

bool RoutineHandle::Ended(const void*, std::uint64_t id) {
    if (id == 0 || !RoutineScheduler::exists()) return true;
    const RoutineScheduler& scheduler = RoutineScheduler::current();
    // The first check and later polls both run with the waiting routine active, so equal ids mean
    // it awaits itself.
    if (scheduler.running().id() == id) {
        Debug::LogError("a routine cannot wait for its own end; not waiting");
        return true;
    }
    return !scheduler.IsRunning(RoutineHandle(id));
}

}  // namespace easel
