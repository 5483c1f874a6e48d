/*
 * Turns what a camera sees into GPU work in two stages: scene renderers and registered sources
 * fill a draw list, which is sorted, and the device then draws its items in that order with one
 * set of per-frame values. A single list is reused for each camera and for the overlay, so every
 * pass begins it afresh before filling it. Cameras draw first; the end of the frame adds the
 * overlay to the screen buffer and empties the list, and presenting or reading back works on that
 * buffer afterwards. Camera sources and overlay sources share one table and one id counter.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/BackgroundFill.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"

namespace easel {

// A null device is replaced by a default one, so device_ can be dereferenced everywhere without a
// check. The light direction is stored at unit length, which SetLight preserves.
SceneRenderer::SceneRenderer(std::unique_ptr<GraphicsDevice> device)
    : device_(device ? std::move(device) : std::make_unique<GraphicsDevice>()),
      lightDirection_(glm::normalize(glm::vec3(-0.3f, 0.6f, -0.75f))) {}

SceneRenderer::~SceneRenderer() = default;

// Makes no device call, so it also works without a GPU. The list is begun with the camera's
// matrices before anything is added to it.
void SceneRenderer::BuildDrawList(const Camera& camera, DrawList& list) {
    list.Begin(shaders_, camera.worldToCameraMatrix(), camera.projectionMatrix(), camera.orthographic());
    if (Scene::exists()) {
        for (Renderer* renderer : Scene::current().FindObjectsOfType<Renderer>()) {
            if (!renderer->isVisible() || !camera.RendersLayer(renderer->gameObject().layer())) continue;
            renderer->AddDraws(camera, list);
        }
    }
    // An entry holds either a camera callback or an overlay callback, so the empty one is skipped.
    // Callbacks must not add or remove sources, because this loop is walking the vector.
    for (const Source& source : sources_)
        if (source.draw) source.draw(camera, list);
    // Sorting waits until renderers and sources have both added their items, so the two kinds are
    // ordered together.
    list.Sort();
}

FrameUniforms SceneRenderer::Frame(const glm::mat4& view, const glm::mat4& projection) const {
    FrameUniforms frame;
    frame.worldToCamera = view;
    frame.projection = projection;
    // The last column of the inverted view matrix is the camera's world position: a view that
    // translates by (0, 0, -10) gives (0, 0, 10).
    frame.cameraPosition = glm::vec3(glm::inverse(view)[3]);
    frame.lightDirection = lightDirection_;
    frame.lightColor = lightColor_;
    frame.time = Time::time();
    return frame;
}

void SceneRenderer::Submit(const DrawList& list, const FrameUniforms& frame, std::size_t first) {
    const auto& items = list.items();
    for (std::size_t i = first; i < items.size(); ++i) device_->Draw(items[i], frame, shaders_.fallback());
}

// Repeated calls within a frame do nothing, so RenderCamera can call it for each camera and the
// statistics still add up over the whole frame.
void SceneRenderer::BeginFrame() {
    if (inFrame_) return;
    inFrame_ = true;
    device_->ResetStats();
}

void SceneRenderer::RenderCamera(const Camera& camera) {
    if (!device_->Ready()) return;
    BeginFrame();
    const auto& target = camera.targetTexture();
    const bool bound =
        target ? device_->BindTarget(target) : device_->BindScreen(Screen::width(), Screen::height());
    if (!bound) return;
    BuildDrawList(camera, list_);
    // The matrices are read back from the list, so the uniforms match those the items were
    // gathered with.
    const FrameUniforms frame = Frame(list_.worldToCamera(), list_.projection());
    // A first draw that only fills the target with one colour becomes the clear's colour (depth is cleared
    // with it, as the draw would have found it).
    std::optional<Color> fill;
    if (camera.clearFlags() != CameraClearFlags::Nothing && !list_.items().empty()) {
        const int width = target ? target->width() : Screen::width();
        const int height = target ? target->height() : Screen::height();
        fill = BackgroundFill::ColorOf(list_.items().front(), frame.projection * frame.worldToCamera, width,
                                       height);
    }
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:  // no sky: the background colour, as a solid clear
        case CameraClearFlags::SolidColor:
            device_->Clear(true, true, fill.value_or(camera.backgroundColor()));
            break;
        case CameraClearFlags::Depth:
            // Colour is cleared only when a fill was found; otherwise the earlier picture stays
            // and the transparent colour passed here has no effect.
            device_->Clear(fill.has_value(), true, fill.value_or(Color::clear()));
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // Item 0 is skipped when the clear has already painted it.
    Submit(list_, frame, fill ? 1 : 0);
}

void SceneRenderer::EndFrame() {
    // Reset before the device check, so the next BeginFrame starts a new frame even when there is
    // no GPU.
    inFrame_ = false;
    if (!device_->Ready()) return;
    const bool overlay =
        std::any_of(sources_.begin(), sources_.end(), [](const Source& s) { return bool(s.overlay); });
    if (overlay && device_->BindScreen(Screen::width(), Screen::height())) {
        // Depth alone is cleared: the cameras' picture stays, and scene depth cannot hide the
        // overlay.
        device_->Clear(false, true, Color::clear());
        const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        list_.Begin(shaders_, glm::mat4(1.f), glm::orthoRH_NO(0.f, w, 0.f, h, -10000.f, 10000.f), true);
        for (const Source& source : sources_)
            if (source.overlay) source.overlay(list_);
        list_.Sort();
        Submit(list_, Frame(list_.worldToCamera(), list_.projection()));
    }
    list_.Clear();  // drop borrowed pointers and meshes until the next frame
    ++framesDrawn_;
    if (device_->errorChecks()) device_->CheckErrors(fmt::format("in frame {}", framesDrawn_));
    device_->CollectGarbage();
}

glm::ivec4 SceneRenderer::PresentViewport(int renderWidth, int renderHeight, int windowWidth,
                                          int windowHeight, PresentScaling scaling) {
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    if (scaling == PresentScaling::Stretch || renderWidth <= 0 || renderHeight <= 0)
        return {0, 0, windowWidth, windowHeight};
    // The smaller ratio makes both sides fit: 1080x1920 in a 1000x960 window gives min(0.926, 0.5)
    // = 0.5, so 540x960 with x = (1000 - 540) / 2 = 230.
    const double scale = std::min(static_cast<double>(windowWidth) / renderWidth,
                                  static_cast<double>(windowHeight) / renderHeight);
    const int w = std::max(1, static_cast<int>(std::lround(renderWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(renderHeight * scale)));
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

bool SceneRenderer::Present(int windowWidth, int windowHeight, unsigned framebuffer, PresentScaling scaling) {
    if (device_->unavailable()) return false;
    return device_->PresentScreen(
        windowWidth, windowHeight, framebuffer,
        PresentViewport(Screen::width(), Screen::height(), windowWidth, windowHeight, scaling));
}

std::shared_ptr<Texture> SceneRenderer::ReadScreen() {
    return device_->ReadScreen();
}

std::shared_ptr<Texture> SceneRenderer::ReadPixels(const std::shared_ptr<const RenderTexture>& target) {
    return device_->ReadTarget(target);
}

// The result tests true on failure. With no screen picture it returns before the file is touched.
MaybeError SceneRenderer::SavePng(const std::filesystem::path& file) {
    const std::shared_ptr<Texture> screen = ReadScreen();
    if (!screen) return Error::Invalid(fmt::format("{}: no frame was drawn to save", file.string()));
    return PngCodec::Save(*screen, file);
}

// An empty callback gets 0, which no real source has because ids start at 1.
int SceneRenderer::AddDrawSource(DrawSource source) {
    if (!source) return 0;
    sources_.push_back({nextSourceId_, std::move(source), {}});
    return nextSourceId_++;
}

int SceneRenderer::AddOverlaySource(OverlaySource source) {
    if (!source) return 0;
    sources_.push_back({nextSourceId_, {}, std::move(source)});
    return nextSourceId_++;
}

bool SceneRenderer::RemoveDrawSource(int id) {
    const auto it =
        std::find_if(sources_.begin(), sources_.end(), [id](const Source& s) { return s.id == id; });
    if (it == sources_.end()) return false;
    sources_.erase(it);
    return true;
}

// Ids are unique across both kinds of source, so one removal serves both.
bool SceneRenderer::RemoveOverlaySource(int id) {
    return RemoveDrawSource(id);
}

// A zero, tiny or non-finite direction keeps the previous one, which avoids dividing by zero; the
// colour is set either way.
void SceneRenderer::SetLight(const glm::vec3& towardsLight, const Color& color) {
    const float length = glm::length(towardsLight);
    if (std::isfinite(length) && length > 1e-6f) lightDirection_ = towardsLight / length;
    lightColor_ = color;
}

}  // namespace easel
