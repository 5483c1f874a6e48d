/*
 * Keeps one process-wide list of named callbacks, each tagged with a phase, and runs those of a
 * requested phase in the order they were added. Running removes nothing, so a second run calls the
 * same hooks again until the list is cleared.
 */
#include "engine/core/StartupHooks.h"

#include <exception>
#include <vector>

#include "engine/core/Debug.h"

namespace easel {
namespace {

struct Hook {
    StartupPhase phase;
    std::string name;
    std::function<void()> run;
};

std::vector<Hook>& Hooks() {
    // Built on first use, so a registration made during another file's static initialisation still
    // finds a live list.
    static std::vector<Hook> hooks;
    return hooks;
}

}  // namespace

std::string_view StartupPhaseName(StartupPhase phase) {
    switch (phase) {
        case StartupPhase::AfterAssembliesLoaded:
            return "AfterAssembliesLoaded";
        case StartupPhase::BeforeSplashScreen:
            return "BeforeSplashScreen";
        case StartupPhase::BeforeSceneLoad:
            return "BeforeSceneLoad";
    }
    return "?";
}

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
    Hooks().push_back({phase, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupPhase phase) {
    // Copy: a hook may register more hooks (they run from the next phase on).
    const std::vector<Hook> hooks = Hooks();
    for (const Hook& h : hooks) {
        // Calling an empty std::function throws bad_function_call, so such a hook is skipped
        // instead of logging an error.
        if (h.phase != phase || !h.run) continue;
        try {
            h.run();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void StartupHooks::RunAll() {
    Run(StartupPhase::AfterAssembliesLoaded);
    Run(StartupPhase::BeforeSplashScreen);
    Run(StartupPhase::BeforeSceneLoad);
}

void StartupHooks::Clear() {
    Hooks().clear();
}

}  // namespace easel
