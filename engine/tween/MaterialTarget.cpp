#include "engine/tween/MaterialTarget.h"

#include "engine/render/Renderer.h"

namespace easel {

MaterialTarget::MaterialTarget(std::shared_ptr<Material> material) : material_(std::move(material)) {}

MaterialTarget::MaterialTarget(Renderer& renderer) : MaterialTarget(&renderer) {}

MaterialTarget::MaterialTarget(Renderer* renderer) {
    if (!renderer || renderer->destroyed()) return;
    renderer->material();  // makes the renderer's own instance, which sharedMaterial() then returns
    material_ = renderer->sharedMaterial();
    owner_ = Ref<Object>(renderer);
}

}  // namespace easel
