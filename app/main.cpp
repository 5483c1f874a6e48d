// The pellimor executable: reads the command line, then runs the frame loop.
#include <cmath>
#include <cstdio>
#include <memory>
#include <variant>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/SampleScene.h"
#include "engine/core/App.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace {

easel::AppSettings SettingsFrom(const easel::CommandLineOptions& o) {
    easel::AppSettings s;
    if (o.dataDir) s.dataDir = *o.dataDir;
    if (o.assets) s.assetsDir = *o.assets;
    s.locale = o.lang;
    s.region = o.region;
    s.offline = o.offline;
    if (o.now) s.now = easel::DateTime::FromCivil(o.now->year, o.now->month, o.now->day, o.now->hour, o.now->minute,
                                                  o.now->second);
    s.seed = o.seed;
    if (o.window) {
        s.width = o.window->width;
        s.height = o.window->height;
    }
    return s;
}

// Options whose features arrive with later parts of the game: accepted now, reported once.
void ReportPendingOptions(const easel::CommandLineOptions& o) {
    auto pending = [](bool given, const char* name) {
        if (given) easel::Debug::LogWarning(fmt::format("{} is not available in this build yet; ignored", name));
    };
    pending(o.remoteConfig.has_value(), "--remote-config");
    pending(o.notificationIntent.has_value(), "--notification-intent");
    pending(o.adsLatency.has_value() || o.adsFill.has_value(), "--ads-latency/--ads-fill");
    pending(o.autoplay.has_value() || o.botChoice.has_value(), "--autoplay/--bot-choice");
    pending(o.screenshot.has_value(), "--screenshot");
}

}  // namespace

int main(int argc, char** argv) {
    const easel::CommandLineResult parsed = easel::ParseCommandLine(argc, argv);
    if (const auto* error = std::get_if<easel::CommandLineError>(&parsed)) {
        if (error->help) {
            std::fputs(easel::HelpText().c_str(), stdout);
            return 0;
        }
        std::fputs(easel::FormatCommandLineError(*error).c_str(), stderr);
        return 2;
    }
    const auto& options = std::get<easel::CommandLineOptions>(parsed);

    if (!options.headless)
        easel::Debug::LogWarning("the desktop window is not available in this build yet; running headless");
    ReportPendingOptions(options);

    // Headless runs stop after --frames or --seconds (10 s of game time when neither is given).
    const std::int64_t frames = options.frames ? *options.frames
                                : options.seconds ? static_cast<std::int64_t>(std::ceil(*options.seconds * 60.0))
                                                  : 600;

    easel::App app(SettingsFrom(options), std::make_unique<easel::HeadlessPlatform>());
    app.Start(easel::BuildSampleScene);
    for (std::int64_t i = 0; i < frames; ++i)
        if (!app.Frame()) break;
    easel::Debug::Log(fmt::format("headless run: {} frames, {:.3f} s game time", app.framesRun(),
                                  easel::Time::time()));
    return 0;
}
