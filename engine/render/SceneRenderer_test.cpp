// The renderer without a GPU: viewport math, the headless draw policy, and running as a no-op.
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace easel {
namespace {

TEST(SceneRendererNoGpuTest, PresentViewportFitsOrStretches) {
    // Fit takes the smaller ratio, 0.5 in the first three cases, and centres what is left: (1200 -
    // 960) / 2 = 120 for the tall window. The 0x0 window counts as 1x1, where 1080 / 1920 = 0.56
    // rounds to 1.
    const struct {
        int rw, rh, ww, wh;
        PresentScaling scaling;
        glm::ivec4 expected;
    } cases[] = {
        {1080, 1920, 540, 960, PresentScaling::Fit, {0, 0, 540, 960}},
        {1080, 1920, 1000, 960, PresentScaling::Fit, {230, 0, 540, 960}},
        {1080, 1920, 540, 1200, PresentScaling::Fit, {0, 120, 540, 960}},
        {1080, 1920, 1000, 960, PresentScaling::Stretch, {0, 0, 1000, 960}},
        {1080, 1920, 0, 0, PresentScaling::Fit, {0, 0, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneRenderer::PresentViewport(c.rw, c.rh, c.ww, c.wh, c.scaling), c.expected)
            << c.ww << "x" << c.wh;
}

// The factory hands back no context. Three frames still open it just once, so the failure is
// remembered and not retried or logged for each camera.
TEST(SceneRendererNoGpuTest, WithoutAContextEverythingIsANoOpLoggedOnce) {
    LogCapture log;
    int opened = 0;
    SceneRenderer renderer(std::make_unique<GraphicsDevice>([&] {
        ++opened;
        return std::unique_ptr<GLContext>();
    }));
    Scene scene;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    for (int frame = 0; frame < 3; ++frame) {
        renderer.BeginFrame();
        renderer.RenderCamera(*camera);
        renderer.EndFrame();
    }
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(renderer.device().unavailable());
    EXPECT_FALSE(renderer.ReadScreen());
    EXPECT_FALSE(renderer.Present(540, 960));
    // True means an error came back: there is no picture to save, so the path does not matter.
    EXPECT_TRUE(renderer.SavePng("/nonexistent/x.png"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no OpenGL ES 3 context"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(GraphicsTest, OnRequestOpensNothingUntilAFrameIsAsked) {
    int opened = 0;
    Graphics::SetContextFactory([&] {
        ++opened;
        return std::unique_ptr<GLContext>();
    });
    Graphics::setDrawMode(Graphics::DrawMode::OnRequest);
    LogCapture log;
    Scene scene;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    // Runs one whole frame and returns whether the draw mode let it draw. It can be true here
    // although the factory yields no context, so it reflects the decision and not any pixels.
    const auto frame = [&] {
        Graphics::BeginFrame();
        Graphics::RenderCamera(*camera);
        Graphics::EndFrame();
        return Graphics::drawing();
    };
    EXPECT_FALSE(frame());
    EXPECT_EQ(opened, 0);
    Graphics::RequestFrame();
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame()) << "one request, one frame";
    EXPECT_EQ(opened, 1);
    Graphics::setDrawMode(Graphics::DrawMode::EveryFrame);
    EXPECT_TRUE(frame());
    Graphics::setDrawMode(Graphics::DrawMode::Off);
    // A request made while drawing is off is discarded, which the switch back to OnRequest
    // confirms.
    Graphics::RequestFrame();
    EXPECT_FALSE(frame()) << "a run that keeps no picture ignores requests";
    Graphics::setDrawMode(Graphics::DrawMode::OnRequest);
    EXPECT_FALSE(frame()) << "nor are they kept for later";
    // Graphics is global and its factory refers to the local counter, so the factory is cleared
    // before this test returns.
    Graphics::SetContextFactory({});
    Graphics::Shutdown();
}

}  // namespace
}  // namespace easel
