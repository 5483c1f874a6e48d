#pragma once
// SdkEvent: one event of a device SDK, heard by any number of subscribers. Subscribe hands back a
// Subscription; destroying or resetting it removes that one handler and leaves every other in place, so
// several components can listen to the same SDK and each takes away only its own.
//
// Handlers run in the order they subscribed. A handler removed while the event is being delivered is not
// called after its removal; one added during a delivery hears the next event. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pellimor::services {

// Keeps one handler subscribed until it is destroyed, reset or moved from. It may outlive its event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Removes the handler now; a second call does nothing.
    void Reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    bool subscribed() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkEvent() = default;
    // The subscribers belong to this event: it is neither copied nor moved.
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    // An empty handler subscribes nothing (the subscription is empty too).
    Subscription Subscribe(Handler handler) {
        if (!handler) return Subscription();
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        entries_->push_back(entry);
        return Subscription([list = std::weak_ptr<List>(entries_), weak = std::weak_ptr<Entry>(entry)] {
            const std::shared_ptr<Entry> mine = weak.lock();
            if (!mine) return;
            mine->subscribed = false;
            if (const std::shared_ptr<List> entries = list.lock()) std::erase(*entries, mine);
        });
    }

    // Calls every subscribed handler with `args`.
    void Invoke(Args... args) const {
        const List due = *entries_;  // a handler may subscribe or unsubscribe while this runs
        for (const auto& entry : due) {
            if (entry->subscribed) entry->handler(args...);
        }
    }

    std::size_t subscriberCount() const { return entries_->size(); }

private:
    struct Entry {
        Handler handler;
        bool subscribed;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<List> entries_ = std::make_shared<List>();
};

}  // namespace pellimor::services
