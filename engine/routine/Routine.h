#pragma once
// Routine: a step-wise routine written as a C++20 coroutine, the return type of every `Co…` member.
//
//     Routine Painter::CoFill() {
//         ...                                  // first step: runs inside StartRoutine
//         co_await WaitSeconds{0.5f};
//         ...                                  // second step, half a second of game time later
//     }
//     StartRoutine(CoFill());
//
// A Routine owns its coroutine frame and is move-only. It is created suspended and runs only when handed to
// the scheduler (Component::StartRoutine) or awaited by another routine; either way its first step runs at
// once. Awaiting a routine takes its frame over: the awaited Routine is left empty, the awaiting routine owns
// the frame until the awaited one ends, and stopping the awaiting routine destroys the whole chain, innermost
// frame first, as a call stack unwinds. What a routine may await, and the rules that keep g++ 12 safe, are in
// Awaitables.h.
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

namespace easel {

class RoutineScheduler;

namespace detail {
struct RoutineTask;  // the scheduler's record of a started routine chain

// Awaiters a routine accepts carry this marker; anything else is rejected at compile time, since an awaiter
// that does not report its wait to the scheduler would leave the routine suspended for ever.
template <class A>
concept RoutineAwaiter = requires {
    typename A::routine_awaiter;
};

template <class T>
concept HasMemberCoAwait = requires(T&& t) {
    static_cast<T&&>(t).operator co_await();
};
template <class T>
concept HasFreeCoAwait = requires(T&& t) {
    operator co_await(static_cast<T&&>(t));
};

// The awaiter of an operand: its operator co_await if it has one, else (a copy of) the operand itself.
template <class T>
auto AwaiterOf(T&& operand) {
    if constexpr (HasMemberCoAwait<T>)
        return static_cast<T&&>(operand).operator co_await();
    else if constexpr (HasFreeCoAwait<T>)
        return operator co_await(static_cast<T&&>(operand));
    else
        return static_cast<T&&>(operand);
}
}  // namespace detail

class [[nodiscard]] Routine {
public:
    class promise_type;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Holds a frame (not moved from, not taken over by StartRoutine or an awaiting routine).
    explicit operator bool() const noexcept { return static_cast<bool>(frame_); }
    // Ran to its end (normally or by an exception).
    bool done() const noexcept { return frame_ && frame_.done(); }

private:
    friend class RoutineScheduler;
    using Frame = std::coroutine_handle<promise_type>;

    explicit Routine(Frame frame) noexcept : frame_(frame) {}
    // Destroys the frame and the chain it awaits (innermost first); leaves this Routine empty.
    void Reset() noexcept;

    Frame frame_;
};

class Routine::promise_type {
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // Hands control back to the awaiting routine, unless it is the one running this routine's first step
        // (it then carries on by itself, so a routine that ends at once costs no stack and no frame).
        std::coroutine_handle<> await_suspend(Frame frame) const noexcept {
            const promise_type& p = frame.promise();
            if (p.continuation_ && !p.firstStepInline_) return p.continuation_;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    // Awaiting a child routine: its first step runs inside the co_await; the parent goes on right after the
    // child ends, in the same scheduler step; an exception that ended the child is rethrown in the parent.
    struct ChildAwaiter {
        using routine_awaiter = void;
        promise_type* parent;

        bool await_ready() const noexcept { return !parent->child_; }
        bool await_suspend(Frame parentFrame) const noexcept;
        void await_resume() const;
    };

public:
    Routine get_return_object() noexcept { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    // Every co_await in a routine passes through here: a Routine is taken over and run nested; any other
    // operand must yield a routine awaiter (Awaitables.h) that is trivially destructible.
    template <class T>
    auto await_transform(T&& operand);

    // The scheduler record this frame runs under (set when the routine is started or awaited).
    detail::RoutineTask* task() const noexcept { return task_; }

private:
    friend class Routine;
    friend class RoutineScheduler;

    ChildAwaiter AwaitChild(Routine& child);

    detail::RoutineTask* task_ = nullptr;
    std::coroutine_handle<> continuation_;  // the routine awaiting this one
    bool firstStepInline_ = false;          // the awaiting routine is running this one's first step
    std::exception_ptr exception_;          // what ended this routine, if it did not end normally
    Routine child_;                         // the routine this one awaits, owned until it ends
};

inline Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Reset();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

inline void Routine::Reset() noexcept {
    if (!frame_) return;
    const Frame frame = std::exchange(frame_, {});
    frame.promise().child_.Reset();
    frame.destroy();
}

template <class T>
auto Routine::promise_type::await_transform(T&& operand) {
    using Operand = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Operand, Routine>) {
        static_assert(!std::is_const_v<std::remove_reference_t<T>>,
                      "a const Routine cannot be awaited: awaiting takes its frame over");
        return AwaitChild(operand);
    } else {
        static_assert(
            std::is_lvalue_reference_v<T> || std::is_trivially_destructible_v<Operand>,
            "g++ 12 may destroy a temporary with a destructor twice inside co_await: name it first");
        auto awaiter = detail::AwaiterOf(static_cast<T&&>(operand));
        using Awaiter = decltype(awaiter);
        static_assert(
            detail::RoutineAwaiter<Awaiter>,
            "not awaitable in a Routine: use a wait of Awaitables.h, a Routine, a RoutineHandle, or "
            "give the type an operator co_await that returns WaitPoll");
        static_assert(std::is_trivially_destructible_v<Awaiter>,
                      "routine awaiters must be trivially destructible (g++ 12 coroutine bugs)");
        return awaiter;
    }
}

}  // namespace easel
