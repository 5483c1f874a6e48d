#pragma once
// Util: small helpers shared by the overlays and the UI code — alpha, render layers, tween handles and the
// emission colour of materials.
#include <string_view>

#include "engine/render/Color.h"
#include "engine/tween/MaterialTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace easel {
class Graphic;
class SpriteRenderer;
class SceneObject;
class Material;
}  // namespace easel

namespace Varnek::HyperCasual {

class Util {
public:
    // The material colour property that DOEmmison, GetEmmisionColor and SetEmmisionColor work on.
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    // Keeps red, green and blue; sets the alpha. Null does nothing.
    static void SetAlpha(easel::Graphic* graphic, float a);
    static void SetAlpha(easel::SpriteRenderer* renderer, float a);

    // Sets the render layer of `object` and of every descendant (depth first, children in order).
    static void ChangeLayerWithChildren(easel::SceneObject* object, int layer);

    // Kills the tween if it is playing (where it is, without jumping to its end), then clears the handle.
    static void Kill(easel::Tween& tween);
    static void Kill(easel::Sequence& sequence);
    // Kills the sequence if it is playing, stores a new empty sequence in the handle and returns it.
    static easel::Sequence KillAndNew(easel::Sequence& sequence);

    // Tweens "_EmissionColor" to `target` over `duration` (default ease). The start value is read once, now;
    // the tween drives a private copy and writes it back to the material at every update, so the colour
    // stays the tween's while it runs. Empty handle, with an error line, when there is no material.
    static easel::Tween DOEmmison(const easel::MaterialTarget& material, easel::Color target, float duration);
    static easel::Color GetEmmisionColor(const easel::Material& material);
    static void SetEmmisionColor(easel::Material& material, easel::Color color);
};

}  // namespace Varnek::HyperCasual
