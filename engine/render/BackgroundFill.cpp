#include "engine/render/BackgroundFill.h"

#include <algorithm>
#include <array>
#include <variant>

#include "engine/render/Material.h"
#include "engine/render/ShaderInfo.h"

namespace easel {
namespace {

constexpr std::string_view kShader = "Background";

// A property as the device would upload it to a vec4 uniform: one number fills every component.
glm::vec4 Vec4Of(const Material* material, const ShaderInfo& shader, std::string_view name) {
    if (material) {
        const auto& properties = material->properties();
        if (const auto it = properties.find(name); it != properties.end()) {
            const Material::Value& v = it->second;
            if (const float* f = std::get_if<float>(&v)) return glm::vec4(*f);
            if (const int* i = std::get_if<int>(&v)) return glm::vec4(static_cast<float>(*i));
            if (const Color* c = std::get_if<Color>(&v)) return c->vec4();
            if (const glm::vec4* g = std::get_if<glm::vec4>(&v)) return *g;
        }
    }
    glm::vec4 out(0.f);
    const auto& fallback = shader.DefaultValues(name);
    for (std::size_t k = 0; k < fallback.size() && k < 4; ++k)
        out[static_cast<glm::length_t>(k)] = fallback[k];
    return out;
}

// The sampler reads white everywhere: nothing bound and a white default.
bool SamplesWhite(const Material* material, const ShaderInfo& shader, std::string_view name) {
    if (shader.DefaultTextureOf(name) != DefaultTexture::White) return false;
    if (!material) return true;
    const auto& properties = material->properties();
    const auto it = properties.find(name);
    if (it == properties.end()) return true;
    const TextureSlot* slot = std::get_if<TextureSlot>(&it->second);
    return slot && !slot->texture;
}

float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

bool BackgroundFill::CoversTarget(const DrawItem& item, const glm::mat4& viewProjection, int width,
                                  int height) {
    if (!item.mesh || width <= 0 || height <= 0) return false;
    if (item.submesh < 0 || item.submesh >= item.mesh->submeshCount()) return false;
    const auto& indices = item.mesh->GetIndices(item.submesh);
    if (indices.size() != 6) return false;
    // The two triangles must share an edge: the quad is a, c, b, d with a-b the shared diagonal.
    const std::array<std::uint32_t, 3> t0{indices[0], indices[1], indices[2]};
    const std::array<std::uint32_t, 3> t1{indices[3], indices[4], indices[5]};
    std::array<std::uint32_t, 2> shared{};
    std::size_t sharedCount = 0;
    std::uint32_t c = 0, d = 0;
    for (const std::uint32_t i : t0) {
        if (std::find(t1.begin(), t1.end(), i) != t1.end()) {
            if (sharedCount < 2) shared[sharedCount] = i;
            ++sharedCount;
        } else {
            c = i;
        }
    }
    if (sharedCount != 2) return false;
    for (const std::uint32_t i : t1)
        if (i != shared[0] && i != shared[1]) d = i;
    const std::array<std::uint32_t, 4> ring{shared[0], c, shared[1], d};
    std::array<glm::vec2, 4> p{};
    const glm::mat4 mvp = viewProjection * item.objectToWorld;
    for (std::size_t k = 0; k < 4; ++k) {
        const glm::vec4 clip = mvp * glm::vec4(item.mesh->vertices()[ring[k]], 1.f);
        // In front of the camera and inside the depth range: nothing of it is clipped.
        if (!(clip.w > 0.f) || clip.z < -clip.w || clip.z > clip.w) return false;
        p[k] = glm::vec2(clip) / clip.w;
    }
    // A convex quad (either winding) covers the target when it holds its four corner pixel centres.
    float sign = 0.f;
    for (std::size_t k = 0; k < 4; ++k) {
        const float turn = Cross(p[k], p[(k + 1) % 4], p[(k + 2) % 4]);
        if (turn == 0.f || (sign != 0.f && (turn > 0.f) != (sign > 0.f))) return false;
        sign = turn;
    }
    const float x = 1.f - 1.f / static_cast<float>(width), y = 1.f - 1.f / static_cast<float>(height);
    for (const glm::vec2 corner : {glm::vec2(-x, -y), glm::vec2(x, -y), glm::vec2(x, y), glm::vec2(-x, y)})
        for (std::size_t k = 0; k < 4; ++k)
            if ((Cross(p[k], p[(k + 1) % 4], corner) > 0.f) != (sign > 0.f)) return false;
    return true;
}

std::optional<Color> BackgroundFill::ColorOf(const DrawItem& item, const glm::mat4& viewProjection, int width,
                                             int height) {
    if (!item.shader || item.shader->name() != kShader || item.mainTexture) return std::nullopt;
    const RenderState& s = item.state;
    if (s.blend != BlendMode::Off || s.zWrite || s.cull != CullMode::Off) return std::nullopt;
    const Material* m = item.material;
    const ShaderInfo& shader = *item.shader;
    // As the shader picks its looks: only the looks it fetches need to be untextured.
    const float t = std::clamp(Vec4Of(m, shader, "LerpT").x, 0.f, 1.f);
    const bool normal = t<1.f, boss = t> 0.f;
    if ((normal && !SamplesWhite(m, shader, "_MainTex")) || (boss && !SamplesWhite(m, shader, "_BossTex")))
        return std::nullopt;
    if (!CoversTarget(item, viewProjection, width, height)) return std::nullopt;
    const glm::vec4 colour =
        glm::mix(Vec4Of(m, shader, "_Color"), Vec4Of(m, shader, "_BossColor"), t) * item.tint;
    return Color(colour.r, colour.g, colour.b, colour.a);
}

}  // namespace easel
