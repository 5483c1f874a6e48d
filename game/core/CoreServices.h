#pragma once
// CoreServices: the process-wide service container. Exactly one exists, made by the BeforeSceneLoad start-up
// hook before the first scene loads; game code reaches the save record and the services through `instance()`.
// The ad facade joins it when the game manager's boot calls InitializeAd.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/SaveData.h"

namespace easel {
class Transform;
}

namespace Varnek {
class SoundManager;
class FirebaseWrapper;
namespace HcAd {
class AppAdManager;
}
}  // namespace Varnek

namespace Corvane {
namespace Notification {
class NotificationManager;
}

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
    // The notification manager's component (its scene object survives scene loads); null when its template
    // could not be instantiated.
    Notification::NotificationManager* notificationManager() const { return _notificationManager.get(); }
    // The ad facade; null until InitializeAd.
    Varnek::HcAd::AppAdManager* adManager() const { return _adManager.get(); }

    // Creates the ad facade, whose scene objects go under `parent`. Called once by the game manager's boot;
    // a later call keeps the existing facade (two would drive one SDK).
    void InitializeAd(easel::Transform* parent);
    // Ends on the first step where the ad SDK is ready (without yielding when it already is), else waits a
    // frame. Run it after InitializeAd; before, it reports the mistake and waits for the facade.
    easel::Routine CoWaitAdReady();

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
    easel::Ref<Notification::NotificationManager> _notificationManager;
    // Last: it uses the analytics services above, so it goes first.
    std::unique_ptr<Varnek::HcAd::AppAdManager> _adManager;
};

}  // namespace Corvane
