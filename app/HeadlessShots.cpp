/*
 * Shared steps for tools that save pictures of the running app: settle the output folder and the
 * fixed settings, run the app forward frame by frame, then draw one frame and write it as PNG.
 */
#include "app/HeadlessShots.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/storage/Files.h"
#include "services/remoteconfig/DesktopRemoteConfig.h"

namespace pellimor::app {

// Size, seed, preferences and locale are pinned here, so a picture does not vary with the
// machine's environment or saved preferences.
easel::AppSettings ShotSettings() {
    easel::AppSettings settings;
    settings.width = 1080;
    settings.height = 1920;
    settings.seed = 1;
    settings.inMemoryPrefs = true;
    settings.useEnvironmentLocale = false;
    return settings;
}

// Counts 60 frames to the second, rounded to the nearest: 0.33 s gives 19.8 + 0.5, cut to 20
// frames; zero or less runs none.
void RunFor(easel::App& app, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app.Frame();
}

void UseShotRemoteOptions() {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "pellimor-shot-remote.json";
    if (const easel::MaybeError e = easel::Files::WriteAll(file, R"({"TestGroup3": "AutoResolutionType_0"})"))
        easel::Debug::LogError(fmt::format("{}: {}", file.string(), e->message));
    services::RemoteConfigService::SetCurrent(std::make_shared<services::DesktopRemoteConfig>(file));
}

// The last argument wins; one starting with "-" prints the usage and yields nullopt.
std::optional<std::filesystem::path> OutputFolder(int argc, char** argv, const char* tool) {
    std::filesystem::path out = "docs";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("-")) {
            std::fprintf(stderr, "usage: %s [FOLDER]\n", tool);
            return std::nullopt;
        }
        out = arg;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return out;
}

bool SaveShot(easel::App& app, const std::filesystem::path& file) {
    // Must precede Frame, which draws the picture saved below; each shot thus moves the app on by
    // one frame.
    easel::Graphics::RequestFrame();
    app.Frame();
    if (const easel::MaybeError e = easel::Graphics::renderer().SavePng(file)) {
        easel::Debug::LogError(fmt::format("{}: {}", file.string(), e->message));
        return false;
    }
    easel::Debug::Log(fmt::format("saved {}", file.string()));
    return true;
}

}  // namespace pellimor::app
