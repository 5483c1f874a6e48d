/*
 * Builds the game's long-lived services as one process-wide object and holds them. BeforeSceneLoad
 * creates it, and the constructor loads the save, starts Firebase and then makes the services that
 * depend on them. Two routines let callers wait a frame at a time for the remote config and for
 * the ads, which start separately through InitializeAd.
 */
#include "game/core/CoreServices.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Awaitables.h"
#include "game/ads/AppAdManager.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/FirebaseWrapper.h"
#include "game/analytics/RemoteConfig.h"
#include "game/engagement/NotificationManager.h"
#include "game/sound/SoundManager.h"
#include "services/ServicePump.h"

namespace Corvane {
namespace {

// A function-local static is made on first use, and returning the reference lets creation and
// reset replace the pointer itself.
std::unique_ptr<CoreServices>& Instance() {
    static std::unique_ptr<CoreServices> instance;
    return instance;
}

// The component C on a fresh instance of the template at `path`; null, with an error line, when the
// template is missing or its object lacks C (such an object is not kept).
template <class C>
easel::Ref<C> InstantiateService(const char* path) {
    const auto prefab = easel::Resources::Load<easel::Template>(path);
    easel::SceneObject* object = prefab ? easel::Instantiate(*prefab) : nullptr;
    C* component = object ? object->GetComponent<C>() : nullptr;
    if (!component) {
        easel::Debug::LogError(fmt::format("CoreServices: {} could not be instantiated", path));
        // Removes the object that was already placed in the scene but lacks the component.
        if (object) easel::Destroy(object);
    }
    return component;
}

void LogPhase(std::string_view phase) {
    easel::Debug::Log(fmt::format("{} t={}", phase, easel::Time::realtimeSinceStartup()));
}

}  // namespace

CoreServices* CoreServices::instance() {
    return Instance().get();
}

void CoreServices::AfterAssembliesLoaded() {
    LogPhase("AfterAssembliesLoaded");
}
void CoreServices::BeforeSplashScreen() {
    LogPhase("BeforeSplashScreen");
}

void CoreServices::BeforeSceneLoad() {
    LogPhase("BeforeSceneLoad");
    TryCreateInstance();
}

void CoreServices::TryCreateInstance() {
    // A second call keeps the existing services. The pointer is set only after the constructor
    // returns, so instance() is still null while the services are being built.
    if (Instance()) return;
    Instance().reset(new CoreServices());
}

void CoreServices::ResetForTests() {
    Instance().reset();
}

CoreServices::CoreServices() {
    easel::Time::setTargetFrameRate(60);
    easel::Input::setMultiTouchEnabled(false);
    _saveData = SaveData::Load();
    _firebase = std::make_unique<Varnek::FirebaseWrapper>();
    _firebase->Initialize(false);
    _analytics = std::make_unique<Analytics>(*_firebase);
    // RemoteConfig reads the stored slots as it is constructed, so the save must be loaded by now.
    _remoteConfig = std::make_unique<RemoteConfig>(*_firebase, _saveData);

    _soundManager = InstantiateService<Varnek::SoundManager>("Prefabs/SoundManager");
    _notificationManager =
        InstantiateService<Notification::NotificationManager>("Prefabs/NotificationManager");
    // Both service objects outlive the scene that was current when they were made.
    if (_soundManager) easel::DontDestroyOnLoad(&_soundManager->gameObject());
    if (_notificationManager) easel::DontDestroyOnLoad(&_notificationManager->gameObject());

    // The device services answer on the main thread, once a frame, whatever scene is loaded.
    easel::SceneObject* pump = easel::CreateObject("ServicePump");
    pump->AddComponent<pellimor::services::ServicePump>();
    easel::DontDestroyOnLoad(pump);
}

CoreServices::~CoreServices() = default;

// Waits until the fetch has ended, well or badly, then fixes the groups if the save has none.
// After a failed fetch that stores empty slots, so the defaults apply.
easel::Routine CoreServices::CoWaitRemoteConfig() {
    while (_firebase->RemoteConfigInitializing()) co_await easel::WaitFrame{};
    if (!_saveData.testGroupAssigned()) _remoteConfig->FixTestGroup();
}

void CoreServices::InitializeAd(easel::Transform* parent) {
    if (_adManager) {
        easel::Debug::LogWarning("CoreServices.InitializeAd: the ad facade exists already; kept");
        return;
    }
    _adManager = std::make_unique<Varnek::HcAd::AppAdManager>(parent, *_analytics, *_firebase);
}

easel::Routine CoreServices::CoWaitAdReady() {
    // The error is logged once and the wait goes on; both conditions are checked again each frame,
    // so a later InitializeAd can still end it.
    if (!_adManager) easel::Debug::LogError("CoreServices.CoWaitAdReady: InitializeAd has not run");
    while (!_adManager || !_adManager->sdkReady()) co_await easel::WaitFrame{};
}

}  // namespace Corvane
