#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace easel {

namespace detail {

struct RoutineTask {
    std::uint64_t id = 0;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;  // identity only: StopAll still finds the task while the owner dies
    Routine routine;                      // the top frame; it owns the chain it awaits
    std::coroutine_handle<> leaf;         // the innermost frame, suspended on `wait`
    WaitCondition wait{};
    int waitFrame = 0;  // Time::frameCount() when the wait began: a wait is never over in that frame
    std::exception_ptr waitError;
    bool active = false;  // a step or a wait check of this task is on the stack
    bool ended = false;
};

void SuspendOn(RoutineTask* task, std::coroutine_handle<> frame, const WaitCondition& condition) noexcept {
    assert(task && "routine frames run only under a scheduler");
    task->leaf = frame;
    task->wait = condition;
    task->waitFrame = Time::frameCount();
}

void RethrowWaitError(RoutineTask* task) {
    if (task && task->waitError) std::rethrow_exception(std::exchange(task->waitError, nullptr));
}

}  // namespace detail

namespace {

RoutineScheduler* g_current = nullptr;
// Shared by every scheduler, so a handle never names a later routine, not even one of a later scheduler.
std::uint64_t g_lastId = 0;

bool OwnerActive(const detail::RoutineTask& task) {
    const Component* owner = task.owner.get();
    return owner && owner->gameObject().activeInHierarchy();
}

void LogRoutineException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("unknown exception in a routine");
    }
}

// Marks a task's code as on the stack, so that stopping it meanwhile waits until that code returns.
class ActiveScope {
public:
    ActiveScope(detail::RoutineTask& task, detail::RoutineTask*& active)
        : task_(task), active_(active), outer_(std::exchange(active, &task)) {
        task_.active = true;
    }
    ~ActiveScope() {
        task_.active = false;
        active_ = outer_;
    }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;

private:
    detail::RoutineTask& task_;
    detail::RoutineTask*& active_;
    detail::RoutineTask* outer_;
};

}  // namespace

RoutineScheduler::RoutineScheduler() : previous_(g_current) {
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    assert(!active_ && "a RoutineScheduler cannot be destroyed by one of its own routines");
    closing_ = true;
    for (const auto& task : tasks_) End(*task);
    tasks_.clear();
    g_current = previous_;
}

RoutineScheduler& RoutineScheduler::current() {
    assert(g_current && "no RoutineScheduler exists: create an App or a RoutineScheduler first");
    return *g_current;
}

bool RoutineScheduler::exists() {
    return g_current != nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine) {
        Debug::LogError("StartRoutine: the routine is empty (already started, awaited or moved from)");
        return {};
    }
    if (closing_) {
        Debug::LogError("StartRoutine: the scheduler is shutting down; routine dropped");
        return {};
    }
    if (!owner || owner->destroyed()) {
        Debug::LogError("StartRoutine: the owner is destroyed; routine dropped");
        return {};
    }
    if (!owner->gameObject().activeInHierarchy()) {
        Debug::LogErrorf("StartRoutine: object '{}' is inactive; routine dropped",
                         owner->gameObject().name());
        return {};
    }
    auto record = std::make_unique<detail::RoutineTask>();
    detail::RoutineTask& task = *record;
    task.id = ++g_lastId;
    task.owner = Ref<Component>(owner);
    task.ownerKey = owner;
    task.routine = std::move(routine);
    task.routine.frame_.promise().task_ = &task;
    task.leaf = task.routine.frame_;
    tasks_.push_back(std::move(record));
    ++running_;
    const RoutineHandle handle(task.id);
    Resume(task);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (detail::RoutineTask* task = Find(handle.id())) End(*task);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner) return;
    // Routines started meanwhile (by destructors of the frames being destroyed) are not in this sweep.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (tasks_[i]->ownerKey == owner) End(*tasks_[i]);
}

void RoutineScheduler::Step() {
    if (stepping_ || active_) {
        Debug::LogError("RoutineScheduler::Step called from inside a routine; ignored");
        return;
    }
    stepping_ = true;
    const int frame = Time::frameCount();
    // Tasks are visited by index: steps may start routines (appended, and left for the next Step) and stop
    // others (marked ended; the list is compacted only at the end).
    const std::size_t started = tasks_.size();
    for (std::size_t i = 0; i < started; ++i) {
        detail::RoutineTask& task = *tasks_[i];
        if (task.ended) continue;
        if (!OwnerActive(task)) {
            End(task);
            continue;
        }
        if (!task.leaf || task.waitFrame == frame) continue;
        const bool ready = Poll(task);
        if (task.ended || !OwnerActive(task))
            End(task);
        else if (ready)
            Resume(task);
    }
    // Owners deactivated or destroyed later in the pass: free their frames now, before the frame's deferred
    // destroys free the owners themselves.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (!tasks_[i]->ended && !OwnerActive(*tasks_[i])) End(*tasks_[i]);
    std::erase_if(tasks_, [](const auto& task) { return task->ended && !task->routine; });
    stepping_ = false;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const detail::RoutineTask* task = Find(handle.id());
    return task && !task->ended;
}

RoutineHandle RoutineScheduler::running() const noexcept {
    return active_ ? RoutineHandle(active_->id) : RoutineHandle();
}

detail::RoutineTask* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    const auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                                     [](const auto& task, std::uint64_t value) { return task->id < value; });
    return it != tasks_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    const std::coroutine_handle<> frame = std::exchange(task.leaf, {});
    {
        const ActiveScope scope(task, active_);
        frame.resume();  // never throws: exceptions end the frame they escape (promise_type)
    }
    AfterStep(task);
}

bool RoutineScheduler::Poll(detail::RoutineTask& task) {
    const ActiveScope scope(task, active_);
    try {
        return task.wait.ready(task.wait.context, task.wait.value);
    } catch (...) {
        task.waitError = std::current_exception();
        return true;
    }
}

void RoutineScheduler::AfterStep(detail::RoutineTask& task) {
    if (task.routine.done()) {
        if (const std::exception_ptr error = std::exchange(task.routine.frame_.promise().exception_, nullptr))
            LogRoutineException(error);
        End(task);
    } else if (task.ended || !OwnerActive(task)) {
        End(task);
    } else {
        assert(task.leaf && "a routine suspended without telling the scheduler what it waits for");
    }
}

void RoutineScheduler::End(detail::RoutineTask& task) {
    if (!task.ended) {
        task.ended = true;
        --running_;
    }
    if (task.active) return;  // Resume / Step come back here once the task's code has returned
    task.leaf = {};
    task.waitError = nullptr;
    // Destroyed at the end of this scope, innermost frame first; calls made by the locals' destructors see
    // the task ended already.
    const Routine doomed = std::move(task.routine);
}

// --- Component's routine members ------------------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!RoutineScheduler::exists()) {
        Debug::LogError("StartRoutine: no RoutineScheduler exists; routine dropped");
        return {};
    }
    return RoutineScheduler::current().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (RoutineScheduler::exists()) RoutineScheduler::current().Stop(handle);
}

void Component::StopAllRoutines() {
    if (RoutineScheduler::exists()) RoutineScheduler::current().StopAll(this);
}

}  // namespace easel
