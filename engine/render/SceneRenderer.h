#pragma once
// SceneRenderer: draws the scene's cameras with a GraphicsDevice. Per camera (the frame loop calls them in
// depth order): its target (its RenderTexture, else the offscreen screen buffer of Screen's resolution), the
// clear its clearFlags ask for (an untextured full-screen Background as the first draw becomes that clear's
// colour; see BackgroundFill), then the visible renderers on layers its cullingMask draws — opaque first,
// transparent after, back to front. After the last camera the overlay sources (screen-space UI) draw on top
// of the screen buffer in pixel coordinates; Present() scales that buffer into a window.
//
// Without a GPU every call is a no-op (logged once) and the scene still runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Error.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ShaderRegistry.h"

namespace easel {

class Camera;

enum class PresentScaling {
    Fit,      // keep the aspect, black bars where the window is wider or taller
    Stretch,  // fill the window
};

class SceneRenderer {
public:
    // Extra draws for a camera (systems that are not Renderer components).
    using DrawSource = std::function<void(const Camera&, DrawList&)>;
    // Draws on top of the screen buffer after every camera: the list's view is pixels of the render
    // resolution, origin at the bottom left (z from -10000 to 10000, towards the viewer is -z).
    using OverlaySource = std::function<void(DrawList&)>;

    // Without a device the renderer opens a headless (EGL) one on first use.
    explicit SceneRenderer(std::unique_ptr<GraphicsDevice> device = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    GraphicsDevice& device() { return *device_; }
    ShaderRegistry& shaders() { return shaders_; }

    // CPU only: what `camera` draws this frame, sorted.
    void BuildDrawList(const Camera& camera, DrawList& list);

    // A frame: BeginFrame, RenderCamera for each camera, EndFrame. RenderCamera begins a frame if needed.
    void BeginFrame();
    void RenderCamera(const Camera& camera);
    // Draws the overlay, checks for GL errors (when the device checks) and frees unused GPU copies.
    void EndFrame();
    int framesDrawn() const { return framesDrawn_; }

    // Shows the screen buffer in a window's framebuffer (the desktop backend calls it before swapping).
    bool Present(int windowWidth, int windowHeight, unsigned framebuffer = 0,
                 PresentScaling scaling = PresentScaling::Fit);
    // Where Present puts the picture: x, y, width, height in window pixels from the bottom left. Pointer
    // positions map back into render pixels through the same rectangle.
    static glm::ivec4 PresentViewport(int renderWidth, int renderHeight, int windowWidth, int windowHeight,
                                      PresentScaling scaling);

    // RGBA8, bottom row first; null without a GPU or before anything was drawn.
    std::shared_ptr<Texture> ReadScreen();
    std::shared_ptr<Texture> ReadPixels(const std::shared_ptr<const RenderTexture>& target);
    // The screen buffer as a PNG file.
    MaybeError SavePng(const std::filesystem::path& file);

    // Sources are called in the order added; ids are never reused. Remove returns false for unknown ids.
    int AddDrawSource(DrawSource source);
    bool RemoveDrawSource(int id);
    int AddOverlaySource(OverlaySource source);
    bool RemoveOverlaySource(int id);

    // The one directional light of lit shaders: the direction towards the light.
    void SetLight(const glm::vec3& towardsLight, const Color& color);

private:
    // Draws the list from item `first` on.
    void Submit(const DrawList& list, const FrameUniforms& frame, std::size_t first = 0);
    FrameUniforms Frame(const glm::mat4& view, const glm::mat4& projection) const;

    std::unique_ptr<GraphicsDevice> device_;
    ShaderRegistry shaders_;
    DrawList list_;
    bool inFrame_ = false;
    int framesDrawn_ = 0;
    glm::vec3 lightDirection_;
    Color lightColor_ = Color::white();
    struct Source {
        int id;
        DrawSource draw;
        OverlaySource overlay;
    };
    std::vector<Source> sources_;
    int nextSourceId_ = 1;
};

}  // namespace easel
