#pragma once
#include <functional>
// Graphics: the process's renderer as the frame loop and the platform backends reach it.
//
//   App::Render:   Graphics::BeginFrame(); per camera by depth: Graphics::RenderCamera(camera), then the
//                  camera's post-render notification; Graphics::EndFrame().
//   desktop:       Graphics::SetContextFactory(its window's GL context) before the first frame,
//                  Graphics::setDrawMode(EveryFrame), and Graphics::Present(window size) before swapping.
//   headless:      frames are drawn only when asked (RequestFrame, e.g. for --screenshot); cameras still
//                  send their notifications. A run that keeps no picture sets DrawMode::Off, so requests
//                  (a level's example capture asks for one) never open EGL nor cost a drawn frame.
#include <memory>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"

namespace easel {

class Camera;

class Graphics {
public:
    // OnRequest: the frames RequestFrame asks for; EveryFrame: all; Off: none, requests are ignored.
    enum class DrawMode { OnRequest, EveryFrame, Off };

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
