#include "app/HeadlessShots.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"

namespace pellimor::app {

easel::AppSettings ShotSettings() {
    easel::AppSettings settings;
    settings.width = 1080;
    settings.height = 1920;
    settings.seed = 1;
    settings.inMemoryPrefs = true;
    settings.useEnvironmentLocale = false;
    return settings;
}

void RunFor(easel::App& app, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app.Frame();
}

bool SaveShot(easel::App& app, const std::filesystem::path& file) {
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
