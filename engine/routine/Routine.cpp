#include "engine/routine/Routine.h"

#include "engine/core/Debug.h"

namespace easel {

Routine::promise_type::ChildAwaiter Routine::promise_type::AwaitChild(Routine& child) {
    if (!child)
        Debug::LogWarning(
            "co_await on an empty Routine (already awaited, started or moved from): nothing to run");
    child_ = std::move(child);
    return ChildAwaiter{this};
}

// The child's first step is an ordinary call rather than a transfer, so a loop over children that end at once
// runs in constant stack (g++ does not turn transfers into tail calls at -O0).
bool Routine::promise_type::ChildAwaiter::await_suspend(Frame parentFrame) const noexcept {
    const Frame child = parent->child_.frame_;
    promise_type& p = child.promise();
    p.task_ = parent->task_;
    p.continuation_ = parentFrame;
    p.firstStepInline_ = true;
    child.resume();
    p.firstStepInline_ = false;
    return !child.done();
}

void Routine::promise_type::ChildAwaiter::await_resume() const {
    if (!parent->child_) return;
    const std::exception_ptr error = std::exchange(parent->child_.frame_.promise().exception_, nullptr);
    parent->child_.Reset();  // the child has ended: its frame goes now
    if (error) std::rethrow_exception(error);
}

}  // namespace easel
