#pragma once
// UIEvent<Args...>: a list of listeners a control calls (Button.onClick, Toggle.onValueChanged …).
// Invoke calls the listeners present when it starts, in the order they were added, skipping any removed
// on the way; listeners added during an Invoke wait for the next one. An exception in a listener is
// logged and the others still run.
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace easel {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; an empty function is not added (returns 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        slots_.push_back(std::make_shared<Slot>(Slot{++lastId_, std::move(listener), true}));
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(slots_, [&](const std::shared_ptr<Slot>& s) {
            if (s->id != id) return false;
            s->alive = false;
            return true;
        });
    }
    void RemoveAllListeners() {
        for (const auto& s : slots_) s->alive = false;
        slots_.clear();
    }
    int listenerCount() const { return static_cast<int>(slots_.size()); }

    void Invoke(Args... args) const {
        const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& s : snapshot) {
            if (!s->alive) continue;
            try {
                s->listener(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogException("unknown exception in a UI event listener");
            }
        }
    }

private:
    struct Slot {
        int id;
        Listener listener;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    int lastId_ = 0;
};

}  // namespace easel
