/*
 * Turns a count of finished steps into a fill share and tweens the image to it; Init sets the
 * segment count that SetProgress later divides by, so it comes first.
 */
#include "game/ui/ProgressGauge.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"

namespace Corvane::UI {

void ProgressGauge::Init(std::int32_t split) {
    // Stopped before the reset, or a fill still running would write over the zero.
    _fillTween.Kill();
    if (_gaugeImage) _gaugeImage->setFillAmount(0.f);
    _splitCount = split;
    for (const auto& marker : _gaugesSplits)
        if (marker) marker->SetActive(false);
    const auto markers = static_cast<std::int32_t>(_gaugesSplits.size());
    if (split < 1 || split > markers + 1) {
        easel::Debug::LogError(fmt::format(
            "ProgressGauge.Init: {} segments, the gauge has markers for 1 to {}", split, markers + 1));
        return;
    }
    if (split == 1) return;
    // Entry 0 stands for two segments, hence the offset: a split of 3 shows entry 1.
    if (const auto& marker = _gaugesSplits[static_cast<std::size_t>(split - 2)]) marker->SetActive(true);
}

float ProgressGauge::FillFor(std::int32_t progress) const {
    if (_splitCount <= 0) return 0.f;
    return std::clamp(static_cast<float>(progress) / static_cast<float>(_splitCount), 0.f, 1.f);
}

void ProgressGauge::SetProgress(std::int32_t progress) {
    if (!_gaugeImage) return;
    _fillTween.Kill();
    _fillTween = easel::tween::DOFillAmount(_gaugeImage, FillFor(progress), kFillDuration);
}

}  // namespace Corvane::UI
