/*
 * Stateless helpers that act directly on engine objects. Those for tweens and sequences take the
 * caller's handle by reference, so stopping an animation and resetting the handle happen in one
 * call.
 */
#include "game/ui/Util.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace Varnek::HyperCasual {

void Util::SetAlpha(easel::Graphic* graphic, float a) {
    if (graphic) graphic->setColor(graphic->color().WithAlpha(a));
}

void Util::SetAlpha(easel::SpriteRenderer* renderer, float a) {
    if (renderer) renderer->setColor(renderer->color().WithAlpha(a));
}

// The null check matters only for the outermost call, since the recursion passes addresses of
// existing child objects.
void Util::ChangeLayerWithChildren(easel::SceneObject* object, int layer) {
    if (!object) return;
    object->setLayer(layer);
    for (easel::Transform* child : object->transform().children())
        ChangeLayerWithChildren(&child->gameObject(), layer);
}

// A handle that is no longer playing skips the kill but is still cleared.
void Util::Kill(easel::Tween& tween) {
    if (tween.IsPlaying()) tween.Kill();
    tween = {};
}

void Util::Kill(easel::Sequence& sequence) {
    if (sequence.IsPlaying()) sequence.Kill();
    sequence = {};
}

easel::Sequence Util::KillAndNew(easel::Sequence& sequence) {
    if (sequence.IsPlaying()) sequence.Kill();
    sequence = easel::tween::Sequence();
    return sequence;
}

easel::Tween Util::DOEmmison(const easel::MaterialTarget& material, easel::Color target, float duration) {
    const std::shared_ptr<easel::Material>& shared = material.material();
    if (!shared) {
        easel::Debug::LogError("DOEmmison: no material");
        return {};
    }
    // Shared by both lambdas below, which outlive this call and so cannot refer to a local
    // variable.
    auto value = std::make_shared<easel::Color>(GetEmmisionColor(*shared));
    // Held weakly: a freed material ends nothing here but is simply no longer written.
    const std::weak_ptr<easel::Material> weak = shared;
    const easel::Tween tween = easel::tween::To([value] { return *value; },
                                                [value, weak](easel::Color c) {
                                                    *value = c;
                                                    // The lock owns the material for the length of this
                                                    // one write, so it cannot be freed halfway through.
                                                    if (const auto m = weak.lock())
                                                        SetEmmisionColor(*m, *value);
                                                },
                                                target, duration);
    // The raw address marks which material the tween belongs to; it does not keep that material
    // alive.
    return tween.SetTarget(static_cast<const void*>(shared.get()));
}

easel::Color Util::GetEmmisionColor(const easel::Material& material) {
    return material.GetColor(kEmissionColor);
}

void Util::SetEmmisionColor(easel::Material& material, easel::Color color) {
    material.SetColor(kEmissionColor, color);
}

}  // namespace Varnek::HyperCasual
