#pragma once
// MaterialTarget: the material a material tween animates. Tweens hold materials weakly (they never keep one
// alive) and end silently once it is freed, so a material is taken with shared ownership:
//   * a std::shared_ptr<Material> — for instance a renderer's sharedMaterial(), or one held by a manager;
//   * a Renderer (reference, pointer or Ref) — its own material instance (Renderer::material(), created on
//     first use); the tween also ends when the renderer is destroyed.
// A plain Material& is not accepted: nothing could tell the tween when it is gone.
#include <memory>
#include <type_traits>

#include "engine/core/Ref.h"

namespace easel {

class Material;
class Renderer;

class MaterialTarget {
public:
    // Implicit on purpose: factories take whatever the caller holds.
    MaterialTarget(std::shared_ptr<Material> material);
    MaterialTarget(Renderer& renderer);
    MaterialTarget(Renderer* renderer);
    template <class U>
    requires std::is_convertible_v<U*, Renderer*> MaterialTarget(const Ref<U>& renderer)
        : MaterialTarget(static_cast<Renderer*>(renderer.get())) {}

    const std::shared_ptr<Material>& material() const { return material_; }
    // The renderer the material came from, if any (its destruction ends the tween).
    const Ref<Object>& owner() const { return owner_; }

private:
    std::shared_ptr<Material> material_;
    Ref<Object> owner_;
};

}  // namespace easel
