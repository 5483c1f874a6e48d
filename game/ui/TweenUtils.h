#pragma once
// TweenUtils: the tween-handle and emission helpers of Util for code outside the maker's kit; the same
// operations with the same behaviour.
#include "engine/render/Color.h"
#include "engine/tween/MaterialTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace easel {
class Material;
}

// Outside any namespace, as the code that uses it expects.
class TweenUtils {
public:
    static void Kill(easel::Tween& tween);
    static void Kill(easel::Sequence& sequence);
    static easel::Sequence KillAndNew(easel::Sequence& sequence);
    static easel::Tween DOEmmison(const easel::MaterialTarget& material, easel::Color target, float duration);
    static easel::Color GetEmmisionColor(const easel::Material& material);
    static void SetEmmisionColor(easel::Material& material, easel::Color color);
};
