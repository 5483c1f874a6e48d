/*
 * Changes each piece of guarded state inside one `try` block, leaves it by a throw, and checks
 * that the guards' destructors ran while the stack unwound.
 */
#include "engine/testing/Guards.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace easel::testing {
namespace {

// A service with a current instance, as the device services have.
struct Service {
    static std::shared_ptr<Service> SetCurrent(std::shared_ptr<Service> s) {
        // After the swap `s` holds the replaced instance, which is what ScopedCurrent keeps to
        // reinstall.
        std::swap(s, installed);
        return s;
    }
    static inline std::shared_ptr<Service> installed;
};

int resets = 0;
void CountReset() {
    ++resets;
}

TEST(GuardsTest, EachGuardPutsTheStateBackEvenWhenTheScopeIsLeftByAnException) {
    // Echo starts on, so that the inner guard's default of off is a real change.
    const ScopedLogEcho outer(true);
    const auto before = std::make_shared<Service>(), replacement = std::make_shared<Service>();
    Service::installed = before;
    resets = 0;
    try {
        const ScopedLogEcho quiet;
        const ScopedCurrent<Service> current(replacement);
        const ScopedReset reset(&CountReset);
        EXPECT_FALSE(Debug::echo());
        EXPECT_EQ(Service::installed, replacement);
        EXPECT_EQ(current.previous(), before);
        EXPECT_EQ(resets, 1);
        throw std::runtime_error("a failure leaving the test early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(Debug::echo());
    EXPECT_EQ(Service::installed, before);
    // One reset from the guard's constructor, one from its destructor.
    EXPECT_EQ(resets, 2);
    Service::installed.reset();
}

}  // namespace
}  // namespace easel::testing
