#pragma once
// What the game registers with the engine before the first frame: its templates and its start-up hooks
// (texts and fonts at AfterAssembliesLoaded, the service container at BeforeSceneLoad).
namespace Corvane {

// Registers the templates (replacing earlier ones) and the start-up hooks. Call once, before the App starts;
// tests that call it clear the hooks (StartupHooks::Clear) when they are done.
void RegisterGame();

}  // namespace Corvane
