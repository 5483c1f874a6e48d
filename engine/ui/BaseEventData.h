#pragma once
// BaseEventData: what every UI event carries: the event system that sends it and a "used" mark a handler
// can set for the handlers and code that look at the same data after it.
namespace easel {

class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;
    BaseEventData(const BaseEventData&) = default;
    BaseEventData& operator=(const BaseEventData&) = default;

    // The event system that sends this event (nullptr for data made by hand).
    EventSystem* eventSystem() const { return eventSystem_; }

    bool used() const { return used_; }
    void Use() { used_ = true; }
    // Cleared by the event system before each event it sends with this data.
    void Reset() { used_ = false; }

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

}  // namespace easel
