/*
 * Carries the engine from set-up through its frames to teardown. The constructor resets the global
 * services, applies the settings to them and then creates the scene and the systems that serve it.
 * Frame() takes time and events from the platform, lays out the UI, runs the scene, routines and
 * tweens, and then draws and presents. Much of the state is global, so the order of steps matters
 * both in set-up and in the destructor, which takes the scene down first.
 */
#include "engine/app/App.h"

#include <chrono>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIRenderer.h"

namespace easel {
namespace {
// The app built last and still alive. Each app remembers the one before it and puts it back when
// destroyed, so nested apps must end in reverse order.
App* g_current = nullptr;
}

App::App(AppSettings settings, std::unique_ptr<Platform> platform)
    : settings_(std::move(settings)), platform_(std::move(platform)), previous_(g_current) {
    g_current = this;
    // The resets come before ApplySettings(), which would otherwise have its screen size, locale
    // and region wiped.
    Time::Reset();
    Screen::Reset();
    Application::Reset();
    Input::Reset();
    // The folder is looked up when the source is called, so a data folder set later by
    // ApplySettings() is still picked up.
    Application::SetPersistentDataPathSource([] { return DataFolder::root(); });
    RegisterAssetLoaders();
    ApplySettings();
    events_ = std::make_unique<EventSystem>();
    tweens_ = std::make_unique<TweenManager>();
    routines_ = std::make_unique<RoutineScheduler>();
    scene_ = std::make_unique<Scene>();
    ui_ = std::make_unique<UIRenderer>();
    // The listener holds a plain pointer to the UI renderer, so the destructor has to remove it
    // before ui_ is reset.
    uiListener_ = Graphics::AddRendererListener([ui = ui_.get()](SceneRenderer& r) { ui->Attach(r); });
}

// The scene goes first, while the routine, tween and event systems that its objects may use in
// their teardown still exist.
App::~App() {
    scene_.reset();
    // GPU objects go while the platform's context still exists.
    Graphics::RemoveRendererListener(uiListener_);
    Graphics::Shutdown();
    ui_.reset();
    routines_.reset();
    tweens_.reset();
    events_.reset();
    Clock::UseRealTime();
    g_current = previous_;
}

App* App::current() {
    return g_current;
}

void App::RegisterAssetLoaders() {
    PngCodec::RegisterLoader();
    Font::RegisterLoader();
    AudioClipLoader::RegisterLoaders();
}

void App::ApplySettings() {
    Application::setPlatform(platform_->kind());
    // Must come before the preferences are opened, because the path of prefs.json is worked out
    // from this root.
    if (settings_.dataDir) DataFolder::SetRoot(*settings_.dataDir);
    if (settings_.assetsDir) {
        auto roots = Resources::DefaultRoots();
        // Only the first root is replaced; any further default roots stay as fallbacks.
        roots.front() = *settings_.assetsDir;
        Resources::SetRoots(std::move(roots));
    } else {
        Resources::SetRoots(Resources::DefaultRoots());
    }
    if (settings_.inMemoryPrefs)
        Prefs::OpenInMemory();
    else
        Prefs::Open(DataFolder::PathOf("prefs.json"));

    // Later steps override earlier ones: environment, then locale, then region. With locale
    // "ja_JP" and region "US", the region is first JP and ends as US.
    if (settings_.useEnvironmentLocale) Application::InitFromEnvironment();
    if (settings_.locale) {
        Application::SetLocale(*settings_.locale);
        // A locale with a region ("ja_JP") also names the device region, unless --region says otherwise.
        if (auto r = Application::RegionOfLocale(*settings_.locale))
            Application::SetRegion(r->twoLetterISORegionName);
    }
    if (settings_.region) Application::SetRegion(*settings_.region);
    Application::setInternetReachability(settings_.offline
                                             ? NetworkReachability::NotReachable
                                             : NetworkReachability::ReachableViaLocalAreaNetwork);

    if (platform_->kind() == RuntimePlatform::Headless) {
        // Without a set time, a headless run starts at the real time and then advances with the
        // engine's clock.
        Clock::FollowEngineClock(settings_.now.value_or(Clock::RealNow()));
        Screen::SetResolution(settings_.width, settings_.height, false);
        Screen::SetWindowSize(settings_.width, settings_.height);
    } else if (settings_.now) {
        Clock::FollowEngineClock(*settings_.now);
    } else {
        Clock::UseRealTime();
    }
    // The platform publishes its window size, URL opener and locale now that the defaults are in place.
    platform_->Attach();
    const std::uint64_t seed = settings_.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);
}

// Only the first call has an effect; a later one is ignored even if it brings another buildScene.
// The start-up hooks run before the scene loads.
void App::Start(const std::function<void()>& buildScene) {
    if (started_) return;
    started_ = true;
    StartupHooks::RunAll();
    scene_->Load(buildScene);
}

void App::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    scene_->SendApplicationPause(paused);
}

// Runs one frame and returns whether to go on. A quit event does not cut the frame short: it is
// still drawn, presented and counted, and then the call returns false.
bool App::Frame() {
    if (quit_) return false;
    if (!started_) Start(nullptr);

    // Platform events and input.
    Time::BeginFrame(platform_->NextFrameDelta());
    const Platform::Events ev = platform_->PollEvents();
    // If one poll reports both, the pause is handled first and the app ends up running.
    if (ev.paused) SetPaused(true);
    if (ev.resumed) SetPaused(false);
    Input::BeginFrame();

    // UI layout follows the render resolution, then pointer handlers run.
    for (CanvasScaler* s : scene_->FindObjectsOfType<CanvasScaler>()) s->ApplyToTarget();
    for (Canvas* c : scene_->FindObjectsOfType<Canvas>()) c->FitToScreen(Screen::width(), Screen::height());
    events_->Process();
    Resources::Update();

    scene_->RunPendingStarts();
    if (!resumeSent_) {
        // The start-up resume: once, after the first scene's first Starts.
        resumeSent_ = true;
        // Sent directly, since SetPaused(false) sends nothing when the state is unchanged.
        scene_->SendApplicationPause(false);
    }
    scene_->RunUpdate();
    // Routines and tweens step between Update and LateUpdate, so LateUpdate sees the positions
    // they have set for this frame.
    routines_->Step();
    tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime());
    scene_->RunLateUpdate();
    // Audio takes unscaled time, so fades keep their pace when game time is slowed or stopped.
    Audio::Update(Time::unscaledDeltaTime());

    Render();
    // Objects destroyed during the frame are flushed only after drawing.
    scene_->FlushDestroyed();
    platform_->Present();
    ++framesRun_;
    if (ev.quit) quit_ = true;
    return !quit_;
}

void App::Render() {
    // Cameras in depth order; each reports that it rendered. Headless runs draw only the frames asked for
    // (Graphics::RequestFrame), the rest "render" without drawing.
    Graphics::BeginFrame();
    for (Camera* camera : Camera::allCamerasByDepth()) {
        // Checked again after drawing, so that a camera destroyed in the meantime is not notified.
        Ref<Camera> alive = camera;
        if (alive) Graphics::RenderCamera(*alive);
        if (alive) alive->NotifyPostRender();
    }
    Graphics::EndFrame();
}

}  // namespace easel
