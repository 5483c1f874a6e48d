#pragma once
#include <functional>
// Graphics: the process's renderer as the frame loop and the platform backends reach it.
//
//   App::Render:   Graphics::BeginFrame(); per camera by depth: Graphics::RenderCamera(camera), then the
//                  camera's post-render notification; Graphics::EndFrame().
//   desktop:       Graphics::SetContextFactory(its window's GL context) before the first frame,
//                  Graphics::setDrawMode(EveryFrame), and Graphics::Present(window size) before swapping.
//   headless:      frames are drawn only when asked (RequestFrame, e.g. for --screenshot), so runs and
//                  tests without pictures never open EGL; cameras still send their notifications.
#include <memory>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"

namespace easel {

class Camera;

class Graphics {
public:
    enum class DrawMode { OnRequest, EveryFrame };

    // How the renderer's device gets its context (default: headless EGL). Drops the current renderer.
    static void SetContextFactory(GraphicsDevice::ContextFactory factory);
    static void setDrawMode(DrawMode mode);
    static DrawMode drawMode();
    // OnRequest: draw the next frame.
    static void RequestFrame();
    // Whether the frame begun last is being drawn.
    static bool drawing();

    // The renderer, made on first use (its device opens the context on the first frame drawn).
    static SceneRenderer& renderer();
    static void BeginFrame();
    static void RenderCamera(const Camera& camera);
    static void EndFrame();
    static bool Present(int windowWidth, int windowHeight, unsigned framebuffer = 0,
                        PresentScaling scaling = PresentScaling::Fit);
    // Releases the renderer and its GL context (the next frame drawn makes them again).
    static void Shutdown();
    // Called with every renderer as it is made (after Shutdown or a new context factory there is a new one),
    // so that other layers (the UI) can add their draw sources. Returns an id for RemoveRendererListener.
    static int AddRendererListener(std::function<void(SceneRenderer&)> listener);
    static void RemoveRendererListener(int id);
};

}  // namespace easel
