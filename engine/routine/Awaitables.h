#pragma once
// What a Routine can co_await.
//
//   co_await WaitFrame{};        the next frame
//   co_await WaitSeconds{s};     the first frame where Time::time() >= its value at the co_await + s (scaled
//                                game time; always at least one frame, even for s <= 0)
//   co_await WaitRealtime{s};    the same on Time::realtimeSinceStartup (ignores timeScale)
//   co_await WaitUntil{ready};   until ready() holds; WaitWhile{busy}: while busy() holds. Polled once a
//                                frame; no frame passes if it already holds at the co_await
//   co_await CoChild();          runs the child nested: its first step runs now, and this routine goes on
//   co_await child;              right after it ends (in the same frame; no frame at all if it ends at
//                                once); an exception that ends it is rethrown here. Takes the Routine over.
//   co_await handle;             until the routine of a RoutineHandle has ended (no frame if it has)
//   co_await something;          any type whose operator co_await returns a WaitPoll (below)
//
// Waits are polled by the scheduler's Step, never in the frame in which they began. An exception thrown by a
// polled predicate is rethrown at the co_await.
//
// Rules that keep g++ 12 from freeing things twice (its coroutines mishandle temporaries with destructors
// built inside a co_await expression, capturing lambdas included):
//   * Every awaiter is trivially destructible (checked below and for every operand in Routine's
//     await_transform); a temporary operand with a destructor that is not a Routine does not compile.
//   * WaitUntil / WaitWhile take a reference to a NAMED callable and keep a pointer to it:
//         auto ready = [this] { return _count > 3; };
//         co_await WaitUntil{ready};
//     A lambda written inside the co_await does not compile.
//   * Build no argument with a destructor inside a co_await: not `co_await CoShow(std::string(name))` but
//         Routine show = CoShow(name);
//         co_await show;
//   * Coroutine parameters are taken by value (a reference would dangle once the caller's step returns), and
//     routines are member functions or free functions, never capturing lambdas (the captures live in the
//     lambda object, not in the frame).
//
// Extension point: another module makes its type awaitable by giving it an operator co_await (member, or free
// in its namespace) that returns a WaitPoll: a plain function polled once a frame, with a context pointer and
// a 64-bit value of its choosing (for instance its registry and an id), both of which must stay meaningful
// while the routine waits:
//     WaitPoll operator co_await(const Tween& t) { return WaitPoll{&TweenEnded, nullptr, t.id()}; }
#include <coroutine>
#include <cstdint>
#include <type_traits>

#include "engine/routine/Routine.h"

namespace easel {

namespace detail {

using RoutineFrame = std::coroutine_handle<Routine::promise_type>;

// What a suspended frame waits for, as the scheduler polls it.
struct WaitCondition {
    bool (*ready)(const void* context, std::uint64_t value);
    const void* context;
    std::uint64_t value;
};

// Records that `frame`, of the chain `task` runs, waits for `condition` (defined with the scheduler).
void SuspendOn(RoutineTask* task, std::coroutine_handle<> frame, const WaitCondition& condition) noexcept;
// Rethrows, at the co_await, an exception the scheduler caught while polling the task's condition.
void RethrowWaitError(RoutineTask* task);

}  // namespace detail

struct WaitFrame {
    using routine_awaiter = void;

    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) const noexcept;
    void await_resume() const noexcept {}
};

class WaitSeconds {
public:
    using routine_awaiter = void;

    template <class S>
    requires std::is_arithmetic_v<S>
    constexpr explicit WaitSeconds(S seconds) noexcept : seconds_(static_cast<double>(seconds)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) noexcept;
    void await_resume() const noexcept {}

private:
    static bool Reached(const void* self, std::uint64_t);
    double seconds_;
    double deadline_ = 0;
};

class WaitRealtime {
public:
    using routine_awaiter = void;

    template <class S>
    requires std::is_arithmetic_v<S>
    constexpr explicit WaitRealtime(S seconds) noexcept : seconds_(static_cast<double>(seconds)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) noexcept;
    void await_resume() const noexcept {}

private:
    static bool Reached(const void* self, std::uint64_t);
    double seconds_;
    double deadline_ = 0;
};

// The extension point: resumes once `ready(context, value)` returns true (checked at the co_await, then once
// a frame).
class WaitPoll {
public:
    using routine_awaiter = void;
    using Ready = bool (*)(const void* context, std::uint64_t value);

    constexpr explicit WaitPoll(Ready ready, const void* context = nullptr, std::uint64_t value = 0) noexcept
        : ready_(ready), context_(context), value_(value) {}

    bool await_ready() const;
    void await_suspend(detail::RoutineFrame frame) noexcept;
    void await_resume() const { detail::RethrowWaitError(task_); }

private:
    Ready ready_;
    const void* context_;
    std::uint64_t value_;
    detail::RoutineTask* task_ = nullptr;
};

namespace detail {

// WaitUntil (Until = true) and WaitWhile (Until = false) over a pointer to a named callable.
template <class F, bool Until>
class PredicateWait {
public:
    using routine_awaiter = void;

    bool await_ready() const { return Holds(); }
    void await_suspend(RoutineFrame frame) noexcept {
        task_ = frame.promise().task();
        SuspendOn(task_, frame, WaitCondition{&Poll, this, 0});
    }
    void await_resume() const { RethrowWaitError(task_); }

protected:
    explicit PredicateWait(F& predicate) noexcept : predicate_(&predicate) {}

private:
    bool Holds() const { return static_cast<bool>((*predicate_)()) == Until; }
    static bool Poll(const void* self, std::uint64_t) {
        return static_cast<const PredicateWait*>(self)->Holds();
    }

    F* predicate_;
    RoutineTask* task_ = nullptr;
};

}  // namespace detail

template <class F>
requires std::is_invocable_r_v<bool, F&>
class WaitUntil : public detail::PredicateWait<F, true> {
public:
    explicit WaitUntil(F& predicate) noexcept : detail::PredicateWait<F, true>(predicate) {}
    // A temporary callable would be gone before the wait ends: name it first.
    WaitUntil(F&&) = delete;
};

template <class F>
requires std::is_invocable_r_v<bool, F&>
class WaitWhile : public detail::PredicateWait<F, false> {
public:
    explicit WaitWhile(F& predicate) noexcept : detail::PredicateWait<F, false>(predicate) {}
    // A temporary callable would be gone before the wait ends: name it first.
    WaitWhile(F&&) = delete;
};

static_assert(std::is_trivially_destructible_v<WaitFrame>);
static_assert(std::is_trivially_destructible_v<WaitSeconds>);
static_assert(std::is_trivially_destructible_v<WaitRealtime>);
static_assert(std::is_trivially_destructible_v<WaitPoll>);
static_assert(std::is_trivially_destructible_v<WaitUntil<bool (*)()>>);
static_assert(std::is_trivially_destructible_v<WaitWhile<bool (*)()>>);

}  // namespace easel
