#pragma once
// DrawList: what one camera (or the screen overlay) draws this frame, built on the CPU and then handed to
// the GraphicsDevice. Add() resolves each item's shader and render state; Sort() puts opaque items first
// (by queue, then front to back) and transparent ones after them, by sorting order and then back
// to front, ties in the order they were added.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"

namespace easel {

class ShaderRegistry;

class DrawList {
public:
    // Starts an empty list for a view; keeps the item storage.
    void Begin(ShaderRegistry& shaders, const glm::mat4& worldToCamera, const glm::mat4& projection,
               bool orthographic);
    void Add(DrawItem item);
    void Sort();
    void Clear() { items_.clear(); }

    const std::vector<DrawItem>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    const glm::mat4& worldToCamera() const { return view_; }
    const glm::mat4& projection() const { return projection_; }
    ShaderRegistry* shaders() const { return shaders_; }

    // The shader's state with the material's overrides: "_Surface" 1 makes a draw transparent (alpha blend,
    // no depth writes) and 0 opaque; "_Cull" 0, 1, 2 is off, front, back.
    static RenderState ResolveState(const ShaderInfo& shader, const Material* material);

private:
    ShaderRegistry* shaders_ = nullptr;
    glm::mat4 view_{1.f}, projection_{1.f};
    bool orthographic_ = true;
    std::vector<DrawItem> items_;
};

}  // namespace easel
