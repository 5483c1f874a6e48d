/*
 * Passes each call straight on to Util, so both classes run the same code. Handles go by
 * reference, which lets Util change the caller's own variable.
 */
#include "game/ui/TweenUtils.h"

#include "game/ui/Util.h"

using Varnek::HyperCasual::Util;

void TweenUtils::Kill(easel::Tween& tween) {
    Util::Kill(tween);
}

void TweenUtils::Kill(easel::Sequence& sequence) {
    Util::Kill(sequence);
}

// Afterwards the caller's handle and the returned one are the same new sequence.
easel::Sequence TweenUtils::KillAndNew(easel::Sequence& sequence) {
    return Util::KillAndNew(sequence);
}

easel::Tween TweenUtils::DOEmmison(const easel::MaterialTarget& material, easel::Color target,
                                   float duration) {
    return Util::DOEmmison(material, target, duration);
}

easel::Color TweenUtils::GetEmmisionColor(const easel::Material& material) {
    return Util::GetEmmisionColor(material);
}

void TweenUtils::SetEmmisionColor(easel::Material& material, easel::Color color) {
    Util::SetEmmisionColor(material, color);
}
