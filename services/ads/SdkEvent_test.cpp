/*
 * Checks how an event and the Subscription handles it gives out work together. Handlers append to
 * a shared vector of strings, so one comparison shows who ran, in what order and with which
 * argument. The first test ends subscriptions by Reset, destruction and assignment, the second
 * changes them from inside a delivery, and the third lets a handle outlive its event.
 */
#include "services/ads/SdkEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pellimor::services {
namespace {

using Event = SdkEvent<const std::string&>;

TEST(SdkEvent, EverySubscriberHearsItInOrderAndEachRemovesOnlyItsOwn) {
    Event event;
    std::vector<std::string> heard;
    Subscription first = event.Subscribe([&](const std::string& s) { heard.push_back("first " + s); });
    Subscription second = event.Subscribe([&](const std::string& s) { heard.push_back("second " + s); });
    // Held in an optional so that the test can destroy the handle itself at a chosen point, a
    // different route from calling Reset() on it.
    std::optional<Subscription> third(
        event.Subscribe([&](const std::string& s) { heard.push_back("third " + s); }));
    event.Invoke("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a", "third a"}));

    heard.clear();
    second.Reset();
    third.reset();   // destroyed
    second.Reset();  // twice: nothing more
    event.Invoke("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"first b"}));
    EXPECT_EQ(event.subscriberCount(), 1u);

    // A moved subscription keeps the handler; the one moved from holds nothing.
    Subscription moved = std::move(first);
    EXPECT_FALSE(first.subscribed());
    heard.clear();
    event.Invoke("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"first c"}));
    moved = Subscription();  // assigning over it removes the handler
    event.Invoke("d");
    EXPECT_EQ(heard, (std::vector<std::string>{"first c"}));
    EXPECT_EQ(event.subscriberCount(), 0u);
}

TEST(SdkEvent, ChangesDuringADeliveryTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    Event event;
    std::vector<std::string> heard;
    Subscription late;
    Subscription victim;
    // Captures `late` and `victim` by reference because it changes both while the event is still
    // delivering.
    Subscription remover = event.Subscribe([&](const std::string& s) {
        heard.push_back("remover " + s);
        victim.Reset();
        // Without this guard the delivery of "b" would assign a fresh subscription over `late`,
        // removing its handler before its turn, and "late b" would not be heard.
        if (!late.subscribed())
            late = event.Subscribe([&](const std::string& t) { heard.push_back("late " + t); });
    });
    victim = event.Subscribe([&](const std::string& s) { heard.push_back("victim " + s); });
    event.Invoke("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"remover a"}));
    heard.clear();
    event.Invoke("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"remover b", "late b"}));
}

TEST(SdkEvent, ASubscriptionMayOutliveItsEvent) {
    Subscription kept;
    {
        auto event = std::make_unique<Event>();
        kept = event->Subscribe([](const std::string&) {});
        EXPECT_TRUE(kept.subscribed());
    }
    kept.Reset();  // the event is gone: nothing to remove, nothing touched
    EXPECT_FALSE(kept.subscribed());
    Event event;
    // A null handler is not registered: the handle comes back unsubscribed and the count stays at
    // 0.
    EXPECT_FALSE(event.Subscribe(nullptr).subscribed());
    EXPECT_EQ(event.subscriberCount(), 0u);
}

}  // namespace
}  // namespace pellimor::services
