// Start-up hooks: phase order, registration order within a phase, a throwing hook.
#include "engine/core/StartupHooks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/testing/Guards.h"

namespace easel {
namespace {

TEST(StartupHooksTest, PhasesRunInOrderAndAFailingHookDoesNotStopTheRest) {
    const testing::ScopedReset hooks(&StartupHooks::Clear);
    std::vector<std::string> order;
    // The last phase is registered first, so the expected order can only come from RunAll's phase
    // sequence, not from registration.
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "c", [&] { order.push_back("scene"); });
    StartupHooks::Register(StartupPhase::AfterAssembliesLoaded, "a", [&] { order.push_back("assemblies"); });
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "b",
                           [&] { throw std::runtime_error("hook failed"); });
    // Shares its phase with the throwing hook and follows it, so "splash" shows up only if Run
    // carries on after the catch.
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "b2", [&] { order.push_back("splash"); });
    LogCapture log;
    StartupHooks::RunAll();
    EXPECT_EQ(order, (std::vector<std::string>{"assemblies", "splash", "scene"}));
    // Run logs the exception's text once, where it catches it.
    EXPECT_EQ(log.Count(LogLevel::Exception, "hook failed"), 1);
}

}  // namespace
}  // namespace easel
