// app_icon: draws the game's app icon (the house ads' striped garment on its rounded tile) alone on a
// transparent 256 × 256 screen, headless, and writes it as a PNG file (default packaging/pellimor.png), the
// icon the desktop entry names. `make package-icon` runs it.
// Usage: app_icon [FILE]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessShots.h"
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "services/ads/HouseAdWidgets.h"

namespace {

constexpr int kSize = 256;

void BuildIcon() {
    easel::SceneObject* root = easel::CreateUIObject("IconCanvas");
    auto* canvas = root->AddComponent<easel::Canvas>();
    canvas->renderMode = easel::Canvas::RenderMode::ScreenSpaceOverlay;
    using W = pellimor::services::HouseAdWidgets;
    W::AppIcon(root->transform(), W::kCenter, {0.f, 0.f}, static_cast<float>(kSize));
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path file = "packaging/pellimor.png";
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::fputs("usage: app_icon [FILE]\n", stderr);
        return 2;
    }
    if (argc == 2) file = argv[1];
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }

    easel::AppSettings settings = pellimor::app::ShotSettings();
    settings.width = kSize;
    settings.height = kSize;
    easel::App app(settings, std::make_unique<easel::HeadlessPlatform>());
    app.Start(BuildIcon);
    app.Frame();
    return pellimor::app::SaveShot(app, file) ? 0 : 1;
}
