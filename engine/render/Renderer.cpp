/*
 * Keeps a renderer's material slots and turns meshes and sprites into DrawItems. The lists
 * materials_ and instanced_ run in parallel: a flag is true once its slot holds this renderer's
 * own copy. Drawing reads the shared accessors, so it never makes copies.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"

namespace easel {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    // Only slot 0 changes; further slots keep their materials. Clearing the flag makes the next
    // material() call copy the new one.
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

// Copies a slot's material at most once, so edits stay with this renderer. An empty slot gets a
// default material. The index must be within the list.
void Renderer::Instantiate(std::size_t index) {
    if (instanced_[index]) return;
    materials_[index] =
        materials_[index] ? std::make_shared<Material>(*materials_[index]) : std::make_shared<Material>();
    instanced_[index] = true;
}

Material& Renderer::material() {
    if (materials_.empty()) setSharedMaterial(nullptr);
    Instantiate(0);
    return *materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) Instantiate(i);
    return materials_;
}

// --- what renderers draw
// ------------------------------------------------------------------------------------

void Renderer::AddDraws(const Camera& /*camera*/, DrawList& /*list*/) {}

void MeshRenderer::AddDraws(const Camera& /*camera*/, DrawList& list) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh()) return;
    const glm::mat4 model = transform().localToWorldMatrix();
    const auto& materials = sharedMaterials();
    // Without materials, submesh 0 is still added, with a null material.
    const std::size_t count = std::max<std::size_t>(materials.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        DrawItem item;
        item.mesh = filter->mesh();
        item.submesh = static_cast<int>(i);
        item.material = i < materials.size() ? materials[i].get() : nullptr;
        item.objectToWorld = model;
        item.sortingOrder = sortingOrder();
        list.Add(std::move(item));
    }
}

void SpriteRenderer::AddDraws(const Camera& /*camera*/, DrawList& list) {
    const auto& texture = sprite_.texture;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    // Statics outlive each draw list, which matters for the default material: the item holds only
    // a raw pointer to it.
    static const std::shared_ptr<const Mesh> quad = MeshFactory::Quad(1.f, 1.f);
    static const Material defaultMaterial("Sprites/Default", "Sprites-Default");
    glm::vec4 rect = sprite_.rect;
    // A rect without area means the whole texture.
    if (rect.z <= 0.f || rect.w <= 0.f) rect = {0.f, 0.f, texture->width(), texture->height()};
    const float ppu = sprite_.pixelsPerUnit > 0.f ? sprite_.pixelsPerUnit : 100.f;
    const glm::vec2 size(texture->width(), texture->height());
    glm::vec4 uv(rect.x / size.x, rect.y / size.y, rect.z / size.x, rect.w / size.y);
    // Flipping starts at the far edge and runs back: x 0.25 with width 0.5 becomes x 0.75 with
    // width -0.5.
    if (flipX) uv = {uv.x + uv.z, uv.y, -uv.z, uv.w};
    if (flipY) uv = {uv.x, uv.y + uv.w, uv.z, -uv.w};

    DrawItem item;
    item.mesh = quad;
    item.material = sharedMaterial() ? sharedMaterials()[0].get() : &defaultMaterial;
    // Scales the unit quad to world size: 200 pixels at 100 per unit give 2 units.
    item.objectToWorld =
        glm::scale(transform().localToWorldMatrix(), glm::vec3(rect.z / ppu, rect.w / ppu, 1.f));
    item.tint = color_.vec4();
    item.uvRect = uv;
    item.mainTexture = texture;
    item.sortingOrder = sortingOrder();
    list.Add(std::move(item));
}

}  // namespace easel
