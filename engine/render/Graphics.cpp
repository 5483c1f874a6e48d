/*
 * Keeps one renderer for the process and decides frame by frame whether it is used. BeginFrame
 * settles the drawing flag, and RenderCamera and EndFrame follow it until the next BeginFrame or
 * Shutdown. The renderer is made lazily by renderer(), which then tells the registered listeners
 * about it.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <vector>

namespace easel {
namespace {

struct State {
    GraphicsDevice::ContextFactory factory;
    Graphics::DrawMode mode = Graphics::DrawMode::OnRequest;
    bool requested = false;
    bool drawing = false;
    std::unique_ptr<SceneRenderer> renderer;
    std::vector<std::pair<int, std::function<void(SceneRenderer&)>>> listeners;
    int nextListener = 1;
};

State& G() {
    static State state;
    return state;
}

}  // namespace

void Graphics::SetContextFactory(GraphicsDevice::ContextFactory factory) {
    // The renderer's device was made with the old factory, so it must go before a new one counts.
    G().renderer.reset();
    G().factory = std::move(factory);
}

void Graphics::setDrawMode(DrawMode mode) {
    G().mode = mode;
}
Graphics::DrawMode Graphics::drawMode() {
    return G().mode;
}
void Graphics::RequestFrame() {
    G().requested = true;
}
bool Graphics::drawing() {
    return G().drawing;
}

SceneRenderer& Graphics::renderer() {
    State& g = G();
    if (!g.renderer) {
        g.renderer = std::make_unique<SceneRenderer>(std::make_unique<GraphicsDevice>(g.factory));
        // The renderer is already stored, so a listener added during this loop is called at once
        // by AddRendererListener and, not being in the copy, is not called twice.
        const auto listeners = g.listeners;  // a listener may add or remove listeners
        for (const auto& [id, listener] : listeners)
            if (listener) listener(*g.renderer);
    }
    return *g.renderer;
}

int Graphics::AddRendererListener(std::function<void(SceneRenderer&)> listener) {
    State& g = G();
    const int id = g.nextListener++;
    g.listeners.emplace_back(id, std::move(listener));
    if (g.renderer && g.listeners.back().second) g.listeners.back().second(*g.renderer);
    return id;
}

void Graphics::RemoveRendererListener(int id) {
    auto& l = G().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.first == id; }), l.end());
}

void Graphics::BeginFrame() {
    State& g = G();
    // A request is used up by the next frame in any mode: one made while Off does not draw later.
    g.drawing = g.mode == DrawMode::EveryFrame || (g.mode == DrawMode::OnRequest && g.requested);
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
