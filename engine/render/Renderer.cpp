#include "engine/render/Renderer.h"

namespace easel {

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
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

void Renderer::Instantiate(std::size_t index) {
    if (instanced_[index]) return;
    materials_[index] = materials_[index] ? std::make_shared<Material>(*materials_[index]) : std::make_shared<Material>();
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

}  // namespace easel
