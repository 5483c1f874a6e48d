#pragma once
// TweenTarget<T>: the object a tween factory animates, taken as a reference, a pointer or a Ref, so callers
// pass whatever they hold. A null pointer or an empty Ref gets an error log and an inert handle, not a crash.
#include <type_traits>

#include "engine/core/Ref.h"

namespace easel {

template <class T>
class TweenTarget {
public:
    // Implicit on purpose: factories take whatever the caller holds.
    TweenTarget(T& target) : ptr_(&target) {}
    TweenTarget(T* target) : ptr_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TweenTarget(const Ref<U>& target) : ptr_(target.get()) {}

    // The target, or nullptr when it is missing or destroyed.
    T* get() const { return ptr_ && !ptr_->destroyed() ? ptr_ : nullptr; }

private:
    T* ptr_;
};

}  // namespace easel
