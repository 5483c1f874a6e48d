#pragma once
// DrawItem: one mesh drawn with one material, as a DrawList holds it. Renderers, particle systems and UI
// canvases all describe what they draw this way; pointers are borrowed for the frame being built.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/Texture.h"

namespace easel {

class Material;
class ShaderInfo;

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    int submesh = 0;
    // Null draws with the fallback shader.
    const Material* material = nullptr;
    glm::mat4 objectToWorld{1.f};
    // Per-draw values every shader may read: easel_Tint multiplies the colour (sprite and UI colours),
    // easel_UVRect maps mesh uv 0..1 onto a part of the texture (x, y, width, height in 0..1; sprites).
    glm::vec4 tint{1.f};
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
    // Bound as "_MainTex" in place of the material's (a sprite's or an image's texture).
    std::shared_ptr<const Texture> mainTexture;
    // Transparent draws sort by this first (lower first), then back to front.
    int sortingOrder = 0;

    // Filled in by DrawList::Add.
    const ShaderInfo* shader = nullptr;
    RenderState state;
    float distance = 0.f;  // from the camera: along its forward (orthographic) or straight (perspective)
    std::uint32_t sequence = 0;
};

}  // namespace easel
