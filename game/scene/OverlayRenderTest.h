#pragma once
// Tests: the fixture base of the overlay render tests — an app of each case's language and screen size, the
// game's registrations, a camera clearing to a plain game colour under the overlay, one drawn frame read
// back (kept as a PNG when the test's folder variable is set), a pixel at a screen point, and the tear-down
// that leaves the process as it found it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestApp.h"
#include "game/GameStartup.h"
#include "game/core/CoreServices.h"
#include "game/localization/LocalizationManager.h"

namespace Corvane::testing {

// The game's clear colour stands in for the game under an overlay.
inline constexpr easel::Color kGameUnderOverlay{0.15f, 0.55f, 0.35f, 1.f};

// One picture: its name (in the test's name and the PNG's), the locale, the screen, and whether a rewarded
// ad is ready.
struct ScreenCase {
    const char* name;
    const char* locale;
    int width, height;
    bool adReady = true;
};

// The test name of a case: its name with '-' as '_'.
inline std::string ScreenCaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

class OverlayRenderTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override {
        CoreServices::ResetForTests();
        app.reset();
        easel::Graphics::Shutdown();
        Varnek::Localization::LocalizationManager::Reset();
        easel::StartupHooks::Clear();
        easel::Templates::Clear();
    }

    // The app options of the case: its locale and screen size.
    easel::testing::TestApp::Options CaseOptions() const {
        easel::testing::TestApp::Options o;
        o.locale = GetParam().locale;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
    // Fresh services, the game's registrations and `registerTemplate`'s, then the app of the case.
    void StartGame(void (*registerTemplate)()) {
        CoreServices::ResetForTests();
        easel::StartupHooks::Clear();
        RegisterGame();
        registerTemplate();
        app = std::make_unique<easel::testing::TestApp>(CaseOptions());
    }
    // The main camera, clearing to the stand-in game colour.
    static void AddGameCamera() {
        easel::SceneObject* camera = easel::CreateObject("Main Camera");
        camera->setTag("MainCamera");
        auto* main = camera->AddComponent<easel::Camera>();
        main->setClearFlags(easel::CameraClearFlags::SolidColor);
        main->setBackgroundColor(kGameUnderOverlay);
    }
    // One drawn frame read back (null without a GL context); with `folderVariable` set in the environment,
    // also kept as <folder>/<prefix><case><suffix>.png.
    std::shared_ptr<easel::Texture> Shot(const char* folderVariable, const std::string& prefix,
                                         const std::string& suffix = "") {
        easel::Graphics::RequestFrame();
        app->Frames(1);
        auto frame = easel::Graphics::renderer().ReadScreen();
        if (frame)
            if (const char* dir = std::getenv(folderVariable))
                (void)easel::Graphics::renderer().SavePng(std::filesystem::path(dir) /
                                                          (prefix + GetParam().name + suffix + ".png"));
        return frame;
    }
    static easel::Color At(const easel::Texture& t, glm::vec2 p) {
        return t.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::unique_ptr<easel::testing::TestApp> app;
};

}  // namespace Corvane::testing
