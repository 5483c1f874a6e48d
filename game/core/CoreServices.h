#pragma once
// CoreServices: the process-wide service container. Exactly one exists, made by the BeforeSceneLoad start-up
// hook before the first scene loads; game code reaches the save record and the services through `instance()`.
// The ad facade and the notification manager join it with their services.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/SaveData.h"

namespace Varnek {
class SoundManager;
class FirebaseWrapper;
}

namespace Corvane {

class Analytics;
class RemoteConfig;

class CoreServices {
public:
    ~CoreServices();
    // The one container; null before BeforeSceneLoad.
    static CoreServices* instance();

    SaveData& saveData() { return _saveData; }
    const SaveData& saveData() const { return _saveData; }
    // The analytics and remote-configuration wrapper.
    Varnek::FirebaseWrapper& firebase() { return *_firebase; }
    // The game's analytics events, built on the wrapper.
    Analytics& analytics() { return *_analytics; }
    // Remote settings and A/B test groups.
    RemoteConfig& remoteConfig() { return *_remoteConfig; }
    // The sound manager's component (its scene object survives scene loads).
    Varnek::SoundManager* soundManager() const { return _soundManager.get(); }

    // Waits (a frame at a time) until remote configuration has settled, then fixes the test groups unless the
    // save record already holds them. Run by the game manager's boot.
    easel::Routine CoWaitRemoteConfig();

    // Start-up hooks, run by the engine at its start-up phases.
    static void AfterAssembliesLoaded();
    static void BeforeSplashScreen();
    static void BeforeSceneLoad();

    // Tests: forget the container, so the next BeforeSceneLoad makes a fresh one.
    static void ResetForTests();

private:
    CoreServices();
    static void TryCreateInstance();

    SaveData _saveData;
    std::unique_ptr<Varnek::FirebaseWrapper> _firebase;
    std::unique_ptr<Analytics> _analytics;
    std::unique_ptr<RemoteConfig> _remoteConfig;
    easel::Ref<Varnek::SoundManager> _soundManager;
};

}  // namespace Corvane
