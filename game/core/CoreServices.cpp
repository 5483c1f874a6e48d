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
#include "game/sound/SoundManager.h"
#include "services/ServicePump.h"

namespace Corvane {
namespace {

std::unique_ptr<CoreServices>& Instance() {
    static std::unique_ptr<CoreServices> instance;
    return instance;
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
    _remoteConfig = std::make_unique<RemoteConfig>(*_firebase, _saveData);

    const auto soundTemplate = easel::Resources::Load<easel::Template>("Prefabs/SoundManager");
    easel::SceneObject* sound = soundTemplate ? easel::Instantiate(*soundTemplate) : nullptr;
    if (sound) {
        _soundManager = sound->GetComponent<Varnek::SoundManager>();
        easel::DontDestroyOnLoad(sound);
    }
    if (!_soundManager)
        easel::Debug::LogError("CoreServices: Prefabs/SoundManager could not be instantiated");

    // The device services answer on the main thread, once a frame, whatever scene is loaded.
    easel::SceneObject* pump = easel::CreateObject("ServicePump");
    pump->AddComponent<pellimor::services::ServicePump>();
    easel::DontDestroyOnLoad(pump);
}

CoreServices::~CoreServices() = default;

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
    if (!_adManager) easel::Debug::LogError("CoreServices.CoWaitAdReady: InitializeAd has not run");
    while (!_adManager || !_adManager->sdkReady()) co_await easel::WaitFrame{};
}

}  // namespace Corvane
