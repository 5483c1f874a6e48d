#pragma once
// GraphicsDevice: every OpenGL ES 3.0 call of the engine. It opens its context lazily (the first time a
// frame is drawn), keeps GPU copies of meshes, textures and shader programs (re-uploaded when their CPU
// side's version changes, released once nothing holds the CPU side; reloadable textures drop their CPU
// pixels once uploaded, and their least recently drawn copies go beyond a memory budget), render targets for
// RenderTextures and the offscreen screen buffer, and draws DrawItems. Without a context (no EGL, no GPU) it
// logs once and every call is a no-op, so the scene still runs.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderInfo.h"
#include "engine/render/Texture.h"

namespace easel {

// Values every draw of a view shares; shaders read them as easel_* uniforms.
struct FrameUniforms {
    glm::mat4 worldToCamera{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 cameraPosition{0.f};
    glm::vec3 lightDirection{0.f, 0.f, -1.f};  // towards the light, normalised
    Color lightColor = Color::white();
    float time = 0.f;
};

class GraphicsDevice {
public:
    using ContextFactory = std::function<std::unique_ptr<GLContext>()>;

    // GPU copies of reloadable textures (decoded image files) kept while unused: beyond this many bytes the
    // least recently drawn go, and come back decoded again when drawn. One-channel pictures (masks, glyph
    // pages, shapes and shadows) take a byte a texel: a level's masks, the screen's images and an ad's art
    // fit many times over.
    static constexpr std::size_t kReloadableTextureBudget = std::size_t{8} << 20;

    // Without a factory the device opens a headless (EGL surfaceless) context.
    explicit GraphicsDevice(ContextFactory factory = {});
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Opens the context on first use and makes it current; false when there is no GL (logged once).
    bool Ready();
    // True once opening the context has failed: the device stays a no-op.
    bool unavailable() const;
    // The context's description, empty before it opened.
    std::string description() const;

    // Binds the offscreen screen buffer (colour and depth), made or resized to this size; a new size
    // starts from black.
    bool BindScreen(int width, int height);
    // Binds a render texture's target; its picture stays from frame to frame until drawn over.
    bool BindTarget(const std::shared_ptr<const RenderTexture>& target);
    // Clears the bound target.
    void Clear(bool color, bool depth, const Color& background);
    // Draws one item into the bound target. Items whose shader fails to compile draw with `fallback`.
    void Draw(const DrawItem& item, const FrameUniforms& frame, const ShaderInfo& fallback);

    // RGBA8 pixels, bottom row first; null when there is nothing to read.
    std::shared_ptr<Texture> ReadScreen();
    std::shared_ptr<Texture> ReadTarget(const std::shared_ptr<const RenderTexture>& target);

    // Scales the screen buffer into `viewport` (x, y, width, height in window pixels, bottom-left origin) of
    // the window framebuffer `framebuffer`, clearing the rest black. False when there is no screen buffer.
    bool PresentScreen(int windowWidth, int windowHeight, unsigned framebuffer, const glm::ivec4& viewport);

    // glGetError after each frame: on by default in debug builds.
    void setErrorChecks(bool on);
    bool errorChecks() const;
    // Reads every pending GL error, logging each with `where`; returns how many there were.
    int CheckErrors(std::string_view where);
    // Errors found since the device was made.
    int errorCount() const;

    // Waits until the GPU has finished every command so far (benchmarks time whole frames with it).
    void Finish();

    // Waits until the frame is drawn, frees GPU copies whose CPU objects are gone, and reloadable textures'
    // copies not drawn this frame while they take more than the budget; once a few megabytes have gone the
    // heap gives its free pages back. The renderer calls it at the end of every drawn frame.
    void CollectGarbage();

    struct Stats {
        int drawCalls = 0;  // since the last ResetStats
        int meshes = 0, textures = 0, targets = 0, programs = 0;
        std::size_t textureBytes = 0, reloadableTextureBytes = 0;  // GPU copies of textures, mips included
    };
    Stats stats() const;
    void ResetStats();

    // The GPU copies of textures now held, largest first (benchmarks report where the memory goes).
    struct TextureCopy {
        std::string name;
        int width = 0, height = 0;
        std::size_t bytes = 0;
        bool reloadable = false;
        bool pixelsResident = false;  // its CPU pixels are in memory too
    };
    std::vector<TextureCopy> TextureCopies() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace easel
