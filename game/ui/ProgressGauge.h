#pragma once
// ProgressGauge: the HUD's segmented fill gauge. The image fills by the share of the level's layers painted
// right; a marker overlay divides it into as many segments as the level has masks.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Corvane::UI {

class ProgressGauge : public easel::Component {
public:
    // Scene settings: the filled image, and the marker overlays (entry k divides the gauge into k + 2).
    easel::Ref<easel::Image> _gaugeImage;
    std::vector<easel::Ref<easel::SceneObject>> _gaugesSplits;
    std::int32_t _splitCount = 0;

    static constexpr float kFillDuration = 0.4f;

    // Empties the gauge at once and shows the marker for `split` segments (none for 1). A count below 1 or
    // beyond the markers shows none and logs an error.
    void Init(std::int32_t split);
    // Tweens the fill to progress / segments over 0.4 s, clamped to 0..1 (no segments: empty).
    void SetProgress(std::int32_t progress);

    // The fill a progress stands for (what SetProgress tweens to).
    float FillFor(std::int32_t progress) const;

private:
    easel::Tween _fillTween;
};

}  // namespace Corvane::UI
