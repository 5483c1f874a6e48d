#pragma once
// StackMask: a mask's use counter — the uses left ("×3") and, once none is left under refill rule 1, the
// refill offer ("+3"). 99 uses means unlimited: no text, no offer, and the count never changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace easel {
class SceneObject;
class TextMesh;
}  // namespace easel

namespace Corvane {

class Mask;

class StackMask : public easel::Component {
public:
    static constexpr std::int32_t kUnlimited = 99;
    // The refill offer's material properties.
    static constexpr std::string_view kRewardTexture = "MainTexture";
    static constexpr std::string_view kRewardAlpha = "Alpha";
    static constexpr float kRewardAlphaValue = 0.3f;
    // The physics layer of the refill offer.
    static constexpr std::string_view kRewardLayerName = "StackMaskReward";

    // Scene settings.
    easel::Ref<Mask> _parentMask;
    std::vector<easel::Ref<easel::SceneObject>> _maskObjects;  // deactivated by every display update
    easel::Ref<easel::SceneObject> _rewardObject;              // the refill offer (carries a MaskReward)
    easel::Ref<easel::TextMesh> _rewardTextMesh;
    easel::Ref<easel::TextMesh> _rewardTextMeshShadow;
    easel::Ref<easel::TextMesh> _textMesh;
    easel::Ref<easel::TextMesh> _textMeshShadow;

    std::int32_t leftMaskCount() const { return _leftMaskCount; }
    std::int32_t maxMaskCount() const { return _maxMaskCount; }
    bool unlimited() const { return _leftMaskCount == kUnlimited; }

    void Init(std::int32_t maskCount, std::shared_ptr<const easel::Texture> texture2D);
    void UpdateMask();
    void UpdateReward();
    void ReduceMask();
    void AddMask();
    void RechargeAllMask();

    // "×3" for three uses left.
    static std::string CountText(std::int32_t count);
    // "+3" for a limit of three.
    static std::string RewardText(std::int32_t count);

private:
    static void SetText(const easel::Ref<easel::TextMesh>& text, const std::string& value);
    void CheckParent();

    std::int32_t _leftMaskCount = 0;
    std::int32_t _maxMaskCount = 0;
    std::int32_t _stackCount = 0;  // not used
    std::int32_t _maskNum = 0;     // not used
};

}  // namespace Corvane
