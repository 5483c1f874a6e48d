/*
 * Collects the draws for one camera and puts them in drawing order. Begin() must come first, as it
 * empties the list and stores the registry and matrices Add() needs. Add() works out the shader,
 * state and distance that Sort() compares, so sort after the last Add().
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/ShaderRegistry.h"

namespace easel {

void DrawList::Begin(ShaderRegistry& shaders, const glm::mat4& worldToCamera, const glm::mat4& projection,
                     bool orthographic) {
    shaders_ = &shaders;
    view_ = worldToCamera;
    projection_ = projection;
    orthographic_ = orthographic;
    items_.clear();
}

// Starts from the shader's state; a material overrides it only through properties it actually has.
RenderState DrawList::ResolveState(const ShaderInfo& shader, const Material* material) {
    RenderState state = shader.state();
    if (!material) return state;
    const auto& properties = material->properties();
    if (properties.find("_Surface") != properties.end()) {
        if (material->GetInt("_Surface") == 1) {
            // A queue already in the transparent range is kept; a lower one is raised to its
            // start. Blending likewise changes only if it was off.
            state.queue = std::max(state.queue, RenderState::kTransparentQueue);
            if (state.blend == BlendMode::Off) state.blend = BlendMode::Alpha;
            state.zWrite = false;
        } else {
            state.queue = std::min(state.queue, RenderState::kTransparentQueue - 1);
            state.blend = BlendMode::Off;
            state.zWrite = true;
        }
    }
    if (properties.find("_Cull") != properties.end()) {
        switch (material->GetInt("_Cull")) {
            case 0:
                state.cull = CullMode::Off;
                break;
            case 1:
                state.cull = CullMode::Front;
                break;
            default:
                state.cull = CullMode::Back;
                break;
        }
    }
    return state;
}

void DrawList::Add(DrawItem item) {
    if (!item.mesh || !shaders_) return;
    item.shader = item.material ? &shaders_->Get(item.material->shaderName()) : &shaders_->fallback();
    item.state = ResolveState(*item.shader, item.material);
    const glm::vec3 centre =
        glm::vec3(view_ * (item.objectToWorld * glm::vec4(item.mesh->bounds().center, 1.f)));
    // Camera space looks down -z, hence the sign. A centre at (3, 4, -12) is 12 away for
    // orthographic and 13 for perspective.
    item.distance = orthographic_ ? -centre.z : glm::length(centre);
    item.sequence = static_cast<std::uint32_t>(items_.size());
    items_.push_back(std::move(item));
}

void DrawList::Sort() {
    // The split comes first because the two groups sort by distance in opposite directions.
    const auto firstTransparent = std::stable_partition(
        items_.begin(), items_.end(), [](const DrawItem& d) { return !d.state.transparent(); });
    std::sort(items_.begin(), firstTransparent, [](const DrawItem& a, const DrawItem& b) {
        // Front to back, so covered fragments fail the depth test before shading; ties broken the same
        // way every run, since coplanar opaque draws must overlap the same way each frame.
        const auto key = [](const DrawItem& d) {
            return std::make_tuple(d.state.queue, d.distance, d.shader->serial(), d.sequence);
        };
        return key(a) < key(b);
    });
    std::sort(firstTransparent, items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Farther draws come first, so nearer ones blend over them; equal distances keep the order
        // they were added in.
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
}

}  // namespace easel
