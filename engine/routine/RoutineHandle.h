#pragma once
// RoutineHandle: names a started routine, as StartRoutine returns it. A small copyable id that never names a
// later routine, so holding one after its routine has ended is safe: stopping it does nothing and
// IsRunning reads false. `co_await handle` waits (in another routine) until that routine has ended.
#include <cstdint>

#include "engine/routine/Awaitables.h"

namespace easel {

class RoutineHandle {
public:
    constexpr RoutineHandle() noexcept = default;

    // Names a routine that was started (it may have ended since); false for a refused start.
    explicit operator bool() const noexcept { return id_ != 0; }
    std::uint64_t id() const noexcept { return id_; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    // Ready once the routine is no longer running; a routine awaiting its own handle gets an error log and
    // does not wait.
    WaitPoll operator co_await() const noexcept;

private:
    friend class RoutineScheduler;
    constexpr explicit RoutineHandle(std::uint64_t id) noexcept : id_(id) {}
    static bool Ended(const void*, std::uint64_t id);

    std::uint64_t id_ = 0;
};

}  // namespace easel
