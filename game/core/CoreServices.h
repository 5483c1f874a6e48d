#pragma once
// CoreServices: the process-wide service container. Exactly one exists, made by the BeforeSceneLoad start-up
// hook before the first scene loads; game code reaches the save record and the services through `instance()`.
// The game's analytics events, remote settings and ad facade join it with the rest of the free-to-play
// services.
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/SaveData.h"

namespace Varnek {
class SoundManager;
class FirebaseWrapper;
}

namespace Corvane {

class CoreServices {
public:
    ~CoreServices();
    // The one container; null before BeforeSceneLoad.
    static CoreServices* instance();

    SaveData& saveData() { return _saveData; }
    const SaveData& saveData() const { return _saveData; }
    // The analytics and remote-configuration wrapper.
    Varnek::FirebaseWrapper& firebase() { return *_firebase; }
    // The sound manager's component (its scene object survives scene loads).
    Varnek::SoundManager* soundManager() const { return _soundManager.get(); }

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
    easel::Ref<Varnek::SoundManager> _soundManager;
};

}  // namespace Corvane
