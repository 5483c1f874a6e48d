#pragma once
// Ref<T>: a weak reference to a scene object or component. It reads as empty once its target is destroyed,
// so "if the renderer exists" is a real test and no pointer dangles. The scene owns objects; everything else
// holds Refs.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace easel {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && !target->destroyed()) {
            handle_ = target->handle();
            ptr_ = target;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (handle_ && handle_->target) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        handle_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<detail::Handle> handle_;
    T* ptr_ = nullptr;
};

}  // namespace easel
