/*
 * Feeds a level's textures and colours to the layer renderers and shows them until a camera has
 * finished rendering. Init fills the materials, activates the root and raises _initCalled; the
 * post-render listener sees that flag, hides the root and lowers it, so later renderings pass
 * without effect. Awake and OnDestroy add and remove the listener, and a _listener of 0 means none
 * is registered.
 */
#include "game/puzzle/ExampleFactory.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

namespace Corvane {

void ExampleFactory::Awake() {
    // Init calls Awake directly, so it can run more than once; a second listener must not be
    // added.
    if (_listener != 0) return;
    // The listener list outlives scenes: it holds a Ref, so a destroyed factory is simply not called.
    const easel::Ref<ExampleFactory> self(this);
    _listener = easel::Camera::AddPostRenderListener([self](easel::Camera& camera) {
        if (self) self->OnCameraRendered(camera);
    });
}

void ExampleFactory::OnDestroy() {
    if (_listener != 0) easel::Camera::RemovePostRenderListener(_listener);
    _listener = 0;
}

void ExampleFactory::Init(const std::vector<std::shared_ptr<const easel::Texture>>& texture2Ds,
                          const std::vector<easel::Color>& colors, const easel::Color& tshirtColor) {
    gameObject().SetActive(true);
    Awake();  // listens from now on even if the object was never active before
    // Switches off what an earlier level with more layers may have left on; the loop below turns
    // on just the layers needed.
    for (const auto& renderer : _exampleRenderers)
        if (renderer) renderer->gameObject().SetActive(false);

    std::size_t layers = texture2Ds.size();
    if (_exampleRenderers.size() < layers)
        easel::Debug::LogError(fmt::format(
            "ExampleFactory.Init: {} layers but {} example renderers; the layers without one are not drawn",
            layers, _exampleRenderers.size()));
    if (colors.size() < layers)
        easel::Debug::LogError(
            fmt::format("ExampleFactory.Init: {} layers but {} colours; the layers without one are not drawn",
                        layers, colors.size()));
    // With 4 textures, 2 renderers and 4 colours this gives 2, so the loop indexes all three lists
    // within their bounds.
    layers = std::min({layers, _exampleRenderers.size(), colors.size()});

    for (std::size_t i = 0; i < layers; ++i) {
        easel::Renderer* renderer = _exampleRenderers[i].get();
        if (!renderer) {
            easel::Debug::LogError(fmt::format("ExampleFactory.Init: example renderer {} is missing", i));
            continue;
        }
        easel::Material& material = renderer->material();
        material.SetColor("PaintColor", colors[i]);
        material.SetTexture("MaskTexture", texture2Ds[i]);
        material.SetFloat("Upper", 1.f);
        material.SetInt("IsMask", 0);
        renderer->gameObject().SetActive(true);
    }
    if (_backgroundRenderer) _backgroundRenderer->material().setColor(tshirtColor);
    if (_root) _root->SetActive(true);
    _initCalled = true;
    if (_requestFrame) easel::Graphics::RequestFrame();
}

void ExampleFactory::OnCameraRendered(easel::Camera& /*camera*/) {
    // The listener hears renderings before the first Init too; those must not touch the root.
    if (!_initCalled) return;
    if (_root) _root->SetActive(false);
    _initCalled = false;
}

}  // namespace Corvane
