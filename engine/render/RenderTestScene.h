#pragma once
// Test fixture for pixel checks on a real GL context (EGL surfaceless; llvmpipe in CI): one renderer for the
// whole suite, a fresh scene and a 64 × 64 screen per test, cameras at z = -10 looking along +z. Tests skip
// when no context opens. Every test also checks that it raised no GL error.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Matchers.h"

namespace easel::testing {

class RenderTestScene : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    static void SetUpTestSuite() {
        renderer_ = std::make_unique<SceneRenderer>();
        renderer_->device().setErrorChecks(true);
    }
    static void TearDownTestSuite() { renderer_.reset(); }

    void SetUp() override {
        Screen::SetResolution(kSize, kSize, false);
        if (!renderer_->device().Ready())
            GTEST_SKIP() << "no OpenGL ES 3 context (EGL surfaceless unavailable); render tests skipped";
        errorsBefore_ = renderer_->device().errorCount();
    }
    void TearDown() override {
        Screen::Reset();
        if (renderer_->device().unavailable()) return;
        EXPECT_EQ(renderer_->device().errorCount(), errorsBefore_) << "GL errors were logged";
    }

    SceneRenderer& renderer() { return *renderer_; }

    // Orthographic cameras see x and y in [-size, size] (the screen is square).
    Camera* MakeCamera(const Color& background, bool orthographic = true, float size = 1.f) {
        SceneObject* o = scene.CreateObject("Camera");
        o->transform().setPosition({0.f, 0.f, -10.f});
        Camera* camera = o->AddComponent<Camera>();
        camera->setOrthographic(orthographic);
        camera->setOrthographicSize(size);
        camera->setClearFlags(CameraClearFlags::SolidColor);
        camera->setBackgroundColor(background);
        return camera;
    }

    MeshRenderer* MakeQuad(std::shared_ptr<Material> material, const glm::vec3& position = glm::vec3(0.f),
                           const glm::vec2& size = glm::vec2(2.f), int layer = 0, std::string name = "Quad") {
        SceneObject* o = scene.CreateObject(std::move(name));
        o->setLayer(layer);
        o->transform().setPosition(position);
        o->AddComponent<MeshFilter>()->setMesh(MeshFactory::Quad(size.x, size.y));
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(material));
        return r;
    }

    static std::shared_ptr<Material> ColorMaterial(const Color& c, bool transparent = false) {
        auto m = std::make_shared<Material>("Unlit/Color");
        m->SetColor("_Color", c);
        if (transparent) m->SetInt("_Surface", 1);
        return m;
    }

    // Renders every camera in depth order and reads the screen back.
    std::shared_ptr<Texture> DrawFrame() {
        renderer().BeginFrame();
        for (Camera* camera : Camera::allCamerasByDepth()) renderer().RenderCamera(*camera);
        renderer().EndFrame();
        return renderer().ReadScreen();
    }

    // The pixel under a viewport point (0..1 from the bottom left).
    static Color At(const Texture& t, float vx, float vy) {
        return t.GetPixel(static_cast<int>(vx * static_cast<float>(t.width())),
                          static_cast<int>(vy * static_cast<float>(t.height())));
    }

    // The shared colour comparisons (Matchers.h) with the tolerance of 8-bit read-backs.
    static constexpr float kPixelTolerance = 0.02f;
    static ::testing::AssertionResult Near(const Color& actual, const Color& expected,
                                           float tolerance = kPixelTolerance) {
        return testing::Near(actual, expected, tolerance);
    }
    static ::testing::AssertionResult NearRgb(const Color& actual, const Color& expected,
                                              float tolerance = kPixelTolerance) {
        return testing::NearRgb(actual, expected, tolerance);
    }

    LogCapture log;
    Resources resources{{EASEL_ASSETS_DIR}};
    Scene scene;

private:
    static inline std::unique_ptr<SceneRenderer> renderer_;
    int errorsBefore_ = 0;
};

}  // namespace easel::testing
