#include "app/GameRun.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/InstalledAssets.h"
#include "app/SampleScene.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#if defined(__EMSCRIPTEN__)
#include "app/WebServices.h"
#include "engine/platform/WebPlatform.h"
#else
#include "engine/platform/DesktopPlatform.h"
#include "services/haptics/ControllerRumble.h"
#include "services/haptics/DesktopHaptics.h"
#endif
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameStartup.h"
#include "game/scene/MainScene.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/notifications/DesktopNotifications.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"
#include "services/review/DesktopReview.h"

namespace pellimor::app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A headless run with no other end: this many frames (10 s).
constexpr std::int64_t kDefaultHeadlessFrames = 600;

easel::AppSettings SettingsFrom(const CommandLineOptions& o) {
    easel::AppSettings s;
    if (o.dataDir) s.dataDir = *o.dataDir;
    // An installed game reads its resources beside its executable; a build-tree one from the source and build
    // trees.
    if (o.assets)
        s.assetsDir = *o.assets;
    else if (auto installed = InstalledAssetsDir())
        s.assetsDir = *installed;
    s.locale = o.lang;
    s.region = o.region;
    s.offline = o.offline;
    if (o.now)
        s.now = easel::DateTime::FromCivil(o.now->year, o.now->month, o.now->day, o.now->hour, o.now->minute,
                                           o.now->second);
    s.seed = o.seed;
    if (o.window) {
        s.width = o.window->width;
        s.height = o.window->height;
    }
    return s;
}

// Options this build accepts but does not act on: each one given is reported as ignored.
void ReportPendingOptions(const CommandLineOptions& o) {
    if (o.botChoice && !o.autoplay) easel::Debug::LogWarning("--bot-choice has no effect without --autoplay");
}

// The device's local notifications while the App lives: the schedule in the data folder (read at first use,
// once the App has set the folder and the clock) and the launch intent of --notification-intent.
class RunNotifications {
public:
    explicit RunNotifications(const CommandLineOptions& o) {
        services::DesktopNotifications::Settings settings;
        settings.launchIntent = o.notificationIntent;
        services::NotificationService::SetCurrent(
            std::make_shared<services::DesktopNotifications>(std::move(settings)));
    }
    ~RunNotifications() { services::NotificationService::SetCurrent(nullptr); }
    RunNotifications(const RunNotifications&) = delete;
    RunNotifications& operator=(const RunNotifications&) = delete;
};

// The house-ad network stands in for the ad-mediation SDK on every run, headless too. Its outcomes follow
// --seed; without one they come from the engine's generator, which the App has seeded by then.
void InstallHouseAds(const CommandLineOptions& o) {
    services::HouseAdNetwork::Settings ads;
    if (o.adsLatency) ads.latencySeconds = *o.adsLatency;
    if (o.adsFill) ads.fill = *o.adsFill;
    ads.seed = o.seed ? *o.seed : easel::Random::NextUInt();
    services::AdMediationSdk::SetCurrent(std::make_shared<services::HouseAdNetwork>(ads));
}

// Remote configuration comes from --remote-config FILE; without it (or offline) fetches fail. Either way a
// fetch answers after the stand-in's latency.
void InstallRemoteConfig(const CommandLineOptions& o) {
    services::RemoteConfigService::SetCurrent(std::make_shared<services::DesktopRemoteConfig>(
        o.remoteConfig ? std::filesystem::path(*o.remoteConfig) : std::filesystem::path{},
        o.remoteConfigLatency.value_or(services::DesktopRemoteConfig::kDefaultLatencySeconds)));
}

// The window (the web build: the page's canvas), or headless when asked for or when no display can be opened.
std::unique_ptr<easel::Platform> MakePlatform(const CommandLineOptions& o) {
    if (o.headless) return std::make_unique<easel::HeadlessPlatform>();
#if defined(__EMSCRIPTEN__)
    InstallWebServices();
    easel::WebPlatform::Options w;
    w.localeFromSystem = !o.lang;
    w.regionFromSystem = !o.region;
    w.reachabilityFromSystem = !o.offline;
    auto web = easel::WebPlatform::Create(w);
    if (!web) {
        easel::Debug::LogWarning("no WebGL 2: running headless");
        return std::make_unique<easel::HeadlessPlatform>();
    }
    web->ConnectRenderer();
    easel::Audio::OpenDefaultBackend();
    return web;
#else
    easel::DesktopPlatform::Options d;
    if (o.window) {
        d.windowWidth = o.window->width;
        d.windowHeight = o.window->height;
    }
    d.localeFromSystem = !o.lang;
    d.regionFromSystem = !o.region;
    auto desktop = easel::DesktopPlatform::Create(d);
    if (!desktop) {
        easel::Debug::LogWarning("no display: running headless");
        return std::make_unique<easel::HeadlessPlatform>();
    }
    desktop->ConnectRenderer();
    easel::Audio::OpenDefaultBackend();
    // Haptics as rumble on a game controller, when one is attached.
    auto rumble = std::make_shared<services::ControllerRumble>();
    services::Haptics::SetCurrent(
        std::make_shared<services::DesktopHaptics>(services::DesktopHaptics::Options{
            .reportsSupport = true,
            .player = [rumble](services::Haptics::Kind kind) { return rumble->Play(kind); }}));
    return desktop;
#endif
}

std::int64_t FramesFor(double seconds) {
    return static_cast<std::int64_t>(std::ceil(seconds / kFrameSeconds - 1e-9));
}

// Writes one frame as PNG at the render resolution, when the run reaches the asked time.
class ScreenshotTaker {
public:
    ScreenshotTaker(const CommandLineOptions& o, bool headless) {
        if (!o.screenshot) return;
        file_ = *o.screenshot;
        at_ = o.screenshotAt.value_or(headless ? -1.0 : 2.0);  // headless: the run's last frame
    }
    bool pending() const { return !file_.empty() && !done_; }
    // Before a frame: asks the renderer to draw it when it is the one to keep.
    void BeforeFrame(bool lastFrame) {
        if (!pending()) return;
        const double next = easel::Time::realtimeSinceStartupAsDouble() + kFrameSeconds;
        take_ = at_ < 0 ? lastFrame : next >= at_ - 1e-9;
        if (take_) easel::Graphics::RequestFrame();
    }
    // After it: saves the picture. Returns false when saving failed.
    bool AfterFrame() {
        if (!take_) return true;
        take_ = false;
        done_ = true;
        if (const easel::MaybeError e = easel::Graphics::renderer().SavePng(file_)) {
            easel::Debug::LogError(fmt::format("screenshot {} failed: {}", file_, e->message));
            return false;
        }
        easel::Debug::Log(fmt::format("screenshot saved: {}", file_));
        return true;
    }
    double at() const { return at_; }

private:
    std::string file_;
    double at_ = -1;
    bool take_ = false;
    bool done_ = false;
};

}  // namespace

// What a run holds from Start to Finish. Members go in reverse order: the App first, then the services it
// used, the player that wraps its platform, and the screenshot.
struct GameRun::State {
    bool headless = false;
    std::optional<ScreenshotTaker> screenshot;
    std::unique_ptr<Autoplay> bot;
    std::int64_t frames = -1;  // the frame budget; negative: none
    std::optional<RunNotifications> notifications;
    std::unique_ptr<easel::App> app;
    std::int64_t framesDone = 0;
    bool ok = true;
};

GameRun::GameRun(CommandLineOptions options) : options_(std::move(options)) {}

GameRun::~GameRun() = default;

int GameRun::Run() {
    Start();
#if defined(__EMSCRIPTEN__)
    if (!state_->headless) {
        // The page: the browser calls the frames, one per animation frame, for as long as the page is open;
        // this run (the caller keeps it) lives on after Run returns.
        easel::WebPlatform::RunFrames([this] { return Step(); });
        return 0;
    }
#endif
    while (Step()) {
    }
    return Finish();
}

void GameRun::Start() {
    const CommandLineOptions& o = options_;
    ReportPendingOptions(o);
    state_ = std::make_unique<State>();
    State& r = *state_;

    std::unique_ptr<easel::Platform> platform = MakePlatform(o);
    r.headless = platform->kind() == easel::RuntimePlatform::Headless;
    const bool headless = r.headless;
    ScreenshotTaker& screenshot = r.screenshot.emplace(o, headless);

    // The player's own variations follow --seed; without one they differ from run to run like the game's.
    if (o.autoplay) {
        AutoplayOptions a;
        a.levels = *o.autoplay;
        a.choice = o.botChoice.value_or(BotChoice::Decline);
        a.seed = o.seed ? *o.seed : std::random_device{}();
        r.bot = std::make_unique<Autoplay>(a);
        platform = r.bot->Wrap(std::move(platform));
    }

    // The frame budget: --frames or --seconds; headless without either and without the player, 10 s (or up
    // to the screenshot's frame); otherwise none (the player or the window ends the run).
    if (o.frames)
        r.frames = *o.frames;
    else if (o.seconds)
        r.frames = FramesFor(*o.seconds);
    else if (headless && !r.bot)
        r.frames = screenshot.pending() && screenshot.at() >= 0 ? FramesFor(screenshot.at()) + 1
                                                                : kDefaultHeadlessFrames;

    InstallRemoteConfig(o);
    // The in-app review flow: a system-style prompt of our own.
    services::ReviewService::SetCurrent(std::make_shared<services::DesktopReview>());
    // The game's templates and start-up hooks: texts, the service container (save data, sound manager).
    Corvane::RegisterGame();
    // Made before the App and removed after it, once no scene component can reach it any more.
    r.notifications.emplace(o);
    r.app = std::make_unique<easel::App>(SettingsFrom(o), std::move(platform));
    easel::App& app = *r.app;
    // A headless run that keeps no picture draws nothing (the example's frame requests included).
    if (headless && !o.screenshot) easel::Graphics::setDrawMode(easel::Graphics::DrawMode::Off);
    InstallHouseAds(o);
    // The game's scene; PELLIMOR_SCENE=sample runs the engine's sample scene instead (a window test's
    // fixture).
    const char* scene = std::getenv("PELLIMOR_SCENE");
    if (scene && std::string_view(scene) == "sample")
        app.Start(BuildSampleScene);
    else
        app.Start(Corvane::MainScene::Build);
}

bool GameRun::Step() {
    State& r = *state_;
    if (r.frames >= 0 && r.framesDone >= r.frames) return false;
    // A headless player that is done ends the run, after one more frame if that is the screenshot's.
    const bool botDone = r.bot && r.bot->done() && r.headless;
    if (botDone && !r.screenshot->pending()) return false;
    r.screenshot->BeforeFrame((r.frames >= 0 && r.framesDone == r.frames - 1) || botDone);
    const bool more = r.app->Frame();
    r.ok = r.screenshot->AfterFrame() && r.ok;
    ++r.framesDone;
    return more && !botDone;
}

int GameRun::Finish() {
    State& r = *state_;
    bool ok = r.ok;
    if (r.screenshot->pending()) {
        easel::Debug::LogError(fmt::format("screenshot not saved: the run ended at {:.3f} s, before {} s",
                                           easel::Time::realtimeSinceStartupAsDouble(), r.screenshot->at()));
        ok = false;
    }
    if (r.bot) {
        r.bot->Stop();
        ok = r.bot->exitStatus() == 0 && ok;
    }
    if (r.headless)
        easel::Debug::Log(fmt::format("headless run: {} frames, {:.3f} s game time", r.app->framesRun(),
                                      easel::Time::time()));
    state_.reset();
    return ok ? 0 : 1;
}

}  // namespace pellimor::app
