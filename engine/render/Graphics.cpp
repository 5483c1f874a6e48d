#include "engine/render/Graphics.h"

namespace easel {
namespace {

struct State {
    GraphicsDevice::ContextFactory factory;
    Graphics::DrawMode mode = Graphics::DrawMode::OnRequest;
    bool requested = false;
    bool drawing = false;
    std::unique_ptr<SceneRenderer> renderer;
};

State& G() {
    static State state;
    return state;
}

}  // namespace

void Graphics::SetContextFactory(GraphicsDevice::ContextFactory factory) {
    G().renderer.reset();
    G().factory = std::move(factory);
}

void Graphics::setDrawMode(DrawMode mode) { G().mode = mode; }
Graphics::DrawMode Graphics::drawMode() { return G().mode; }
void Graphics::RequestFrame() { G().requested = true; }
bool Graphics::drawing() { return G().drawing; }

SceneRenderer& Graphics::renderer() {
    State& g = G();
    if (!g.renderer) g.renderer = std::make_unique<SceneRenderer>(std::make_unique<GraphicsDevice>(g.factory));
    return *g.renderer;
}

void Graphics::BeginFrame() {
    State& g = G();
    g.drawing = g.mode == DrawMode::EveryFrame || g.requested;
    g.requested = false;
    if (g.drawing) renderer().BeginFrame();
}

void Graphics::RenderCamera(const Camera& camera) {
    if (G().drawing) renderer().RenderCamera(camera);
}

void Graphics::EndFrame() {
    if (G().drawing) renderer().EndFrame();
}

bool Graphics::Present(int windowWidth, int windowHeight, unsigned framebuffer, PresentScaling scaling) {
    return G().renderer && G().renderer->Present(windowWidth, windowHeight, framebuffer, scaling);
}

void Graphics::Shutdown() {
    G().renderer.reset();
    G().drawing = false;
}

}  // namespace easel
