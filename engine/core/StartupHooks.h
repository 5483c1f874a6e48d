#pragma once
// Start-up hooks: code that runs before the first scene is built, in three phases, each in registration
// order.
#include <functional>
#include <string>
#include <string_view>

namespace easel {

enum class StartupPhase { AfterAssembliesLoaded, BeforeSplashScreen, BeforeSceneLoad };

std::string_view StartupPhaseName(StartupPhase phase);

class StartupHooks {
public:
    static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
    // Runs the hooks of every phase in order; an exception is logged and the next hook runs.
    static void RunAll();
    static void Run(StartupPhase phase);
    static void Clear();
};

}  // namespace easel
