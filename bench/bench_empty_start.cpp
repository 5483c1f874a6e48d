// The engine's floor for bench/startup.sh and bench/window_startup.sh: an easel::App started with an empty
// scene, one frame run, then exit. Headless by default; `--window` opens the game's window (540 × 960, the
// same platform and renderer as `pellimor --window`) and draws and presents that frame. Timed from exec to
// exit beside `pellimor --headless --frames 1` (or `pellimor --window 540x960 --frames 1`). Exits 1 when the
// window cannot be opened.
#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/app/App.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::string_view(argv[1]) == "--window";
    easel::AppSettings settings;
    settings.inMemoryPrefs = true;
    settings.useEnvironmentLocale = false;
    std::unique_ptr<easel::Platform> platform;
    if (window) {
        auto desktop = easel::DesktopPlatform::Create(easel::DesktopPlatform::Options{});
        if (!desktop) {
            std::fputs("bench_empty_start: no window\n", stderr);
            return 1;
        }
        desktop->ConnectRenderer();
        platform = std::move(desktop);
    } else {
        platform = std::make_unique<easel::HeadlessPlatform>();
    }
    easel::App app(settings, std::move(platform));
    app.Start([] {});
    app.Frame();
    return 0;
}
