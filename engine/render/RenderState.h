#pragma once
// How a draw blends with and tests against what is already drawn. Shaders declare their defaults in
// header comments (see ShaderInfo); materials may override the surface type and culling.
#include <cstdint>

namespace easel {

enum class BlendMode : std::uint8_t { Off, Alpha, Premultiplied, Additive };
enum class CullMode : std::uint8_t { Off, Front, Back };

struct RenderState {
    // Render queues: opaque draws first (front to back is not needed for correctness), transparent ones
    // after them, sorted back to front. Queues at or above kTransparentQueue are transparent.
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    int queue = kOpaqueQueue;
    BlendMode blend = BlendMode::Off;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;

    bool transparent() const { return queue >= kTransparentQueue; }
    friend bool operator==(const RenderState&, const RenderState&) = default;
};

}  // namespace easel
