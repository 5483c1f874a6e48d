// The engine's floor for bench/startup.sh: an easel::App started headless with an empty scene, one frame
// run, then exit. Timed from exec to exit beside `pellimor --headless --frames 1`. Arguments are ignored.
#include <memory>

#include "engine/app/App.h"
#include "engine/platform/Platform.h"

int main() {
    easel::AppSettings settings;
    settings.inMemoryPrefs = true;
    settings.useEnvironmentLocale = false;
    easel::App app(settings, std::make_unique<easel::HeadlessPlatform>());
    app.Start([] {});
    app.Frame();
    return 0;
}
