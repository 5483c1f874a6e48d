// The pellimor executable: reads the command line, then runs the frame loop.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <variant>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/SampleScene.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "game/GameStartup.h"
#include "game/scene/MainScene.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace {

easel::AppSettings SettingsFrom(const pellimor::app::CommandLineOptions& o) {
    easel::AppSettings s;
    if (o.dataDir) s.dataDir = *o.dataDir;
    if (o.assets) s.assetsDir = *o.assets;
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
void ReportPendingOptions(const pellimor::app::CommandLineOptions& o) {
    auto pending = [](bool given, const char* name) {
        if (given)
            easel::Debug::LogWarning(fmt::format("{} is not available in this build yet; ignored", name));
    };
    pending(o.notificationIntent.has_value(), "--notification-intent");
    pending(o.autoplay.has_value() || o.botChoice.has_value(), "--autoplay/--bot-choice");
}

// The house-ad network stands in for the ad-mediation SDK on every run, headless too. Its outcomes follow
// --seed; without one they come from the engine's generator, which the App has seeded by then.
void InstallHouseAds(const pellimor::app::CommandLineOptions& o) {
    pellimor::services::HouseAdNetwork::Settings ads;
    if (o.adsLatency) ads.latencySeconds = *o.adsLatency;
    if (o.adsFill) ads.fill = *o.adsFill;
    ads.seed = o.seed ? *o.seed : easel::Random::NextUInt();
    pellimor::services::AdMediationSdk::SetCurrent(std::make_shared<pellimor::services::HouseAdNetwork>(ads));
}

// The window, or headless when asked for or when no display can be opened.
std::unique_ptr<easel::Platform> MakePlatform(const pellimor::app::CommandLineOptions& o) {
    if (o.headless) return std::make_unique<easel::HeadlessPlatform>();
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
    return desktop;
}

// Writes one frame as PNG at the render resolution, when the run reaches the asked time.
class ScreenshotTaker {
public:
    ScreenshotTaker(const pellimor::app::CommandLineOptions& o, bool headless) {
        if (!o.screenshot) return;
        file_ = *o.screenshot;
        at_ = o.screenshotAt.value_or(headless ? -1.0 : 2.0);  // headless: the run's last frame
    }
    bool pending() const { return !file_.empty() && !done_; }
    // Before a frame: asks the renderer to draw it when it is the one to keep.
    void BeforeFrame(bool lastFrame) {
        if (!pending()) return;
        const double next = easel::Time::realtimeSinceStartupAsDouble() + 1.0 / 60.0;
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

int main(int argc, char** argv) {
    const pellimor::app::CommandLineResult parsed = pellimor::app::ParseCommandLine(argc, argv);
    if (const auto* error = std::get_if<pellimor::app::CommandLineError>(&parsed)) {
        if (error->help) {
            std::fputs(pellimor::app::HelpText().c_str(), stdout);
            return 0;
        }
        std::fputs(pellimor::app::FormatCommandLineError(*error).c_str(), stderr);
        return 2;
    }
    const auto& options = std::get<pellimor::app::CommandLineOptions>(parsed);
    ReportPendingOptions(options);

    std::unique_ptr<easel::Platform> platform = MakePlatform(options);
    const bool headless = platform->kind() == easel::RuntimePlatform::Headless;
    ScreenshotTaker screenshot(options, headless);

    // A run stops after --frames or --seconds; headless without either runs 10 s of game time (or until the
    // screenshot is taken), a window runs until it is closed.
    std::int64_t frames = -1;
    if (options.frames)
        frames = *options.frames;
    else if (options.seconds)
        frames = static_cast<std::int64_t>(std::ceil(*options.seconds * 60.0 - 1e-9));
    else if (headless)
        frames = screenshot.pending() && screenshot.at() >= 0
                     ? static_cast<std::int64_t>(std::ceil(screenshot.at() * 60.0 - 1e-9)) + 1
                     : 600;

    // Remote configuration comes from --remote-config FILE; without it (or offline) fetches fail.
    if (options.remoteConfig)
        pellimor::services::RemoteConfigService::SetCurrent(
            std::make_shared<pellimor::services::DesktopRemoteConfig>(*options.remoteConfig));
    // The game's templates and start-up hooks: texts, the service container (save data, sound manager).
    Corvane::RegisterGame();
    easel::App app(SettingsFrom(options), std::move(platform));
    InstallHouseAds(options);
    // The game's scene; PELLIMOR_SCENE=sample runs the engine's sample scene instead (a window test's
    // fixture).
    const char* scene = std::getenv("PELLIMOR_SCENE");
    if (scene && std::string_view(scene) == "sample")
        app.Start(pellimor::app::BuildSampleScene);
    else
        app.Start(Corvane::MainScene::Build);
    bool ok = true;
    for (std::int64_t i = 0; frames < 0 || i < frames; ++i) {
        screenshot.BeforeFrame(frames >= 0 && i == frames - 1);
        const bool more = app.Frame();
        ok = screenshot.AfterFrame() && ok;
        if (!more) break;
    }
    if (headless)
        easel::Debug::Log(
            fmt::format("headless run: {} frames, {:.3f} s game time", app.framesRun(), easel::Time::time()));
    return ok ? 0 : 1;
}
