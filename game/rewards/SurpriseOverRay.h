#pragma once
// SurpriseOverRay: a reusable reward overlay. It presents a reward — an opened item (a 3-D model), a coin
// amount, a picture, or a present box that opens on claim — and plays the whole appear / wait / claim / close
// sequence. It knows nothing of skins, ads or saving: taps are reported through callbacks, and the owner
// grants a claim with Claim().
//
// Every showing starts with one of the Prepare… calls, then Play. The template sets the fifteen references
// below; the item model becomes the overlay's child (and joins its render layer) until the next preparation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace easel {
class CanvasGroup;
class Graphic;
class Image;
class SceneObject;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace easel

namespace Corvane {

class SurpriseOverRay : public easel::Component {
public:
    enum class State : std::int32_t {
        PrePlay = 0,             // prepared, not yet playing
        Appear = 1,              // entrance animation running
        WaitClaimOrDecline = 2,  // buttons shown; taps accepted
        PlayClaim = 3,           // claim granted; claim animation runs
        Close = 4,               // declined or finished; closing
    };

    using ClaimDelegete = std::function<void()>;
    using DeclineDelegate = std::function<void()>;
    using CompleteDelegate = std::function<void()>;
    using SeDelegate = std::function<void()>;

    // Set by the template.
    easel::Ref<easel::SpriteRenderer> _background;
    easel::Ref<easel::CanvasGroup> _headersRoot;
    std::vector<easel::Ref<easel::Text>> _headers;
    easel::Ref<easel::Transform> _rewardRoot;
    easel::Ref<easel::Transform> _presentBox;
    easel::Ref<easel::SceneObject> _openedRoot;
    easel::Ref<easel::Transform> _coinReward;
    easel::Ref<easel::Transform> _itemRoot;
    easel::Ref<easel::Image> _rewardImage;
    easel::Ref<easel::SpriteRenderer> _shine;
    easel::Ref<easel::SpriteRenderer> _flash;
    easel::Ref<easel::Text> _coinNumber;
    easel::Ref<easel::Graphic> _claimButton;
    easel::Ref<easel::Graphic> _declineButton;
    easel::Ref<easel::RectTransform> _getLabel;

    // Preparation: each starts with Format.
    void Format();
    void PrepareByPresentBox();
    void PrepareByOpenedItem();
    void PrepareByOpenedCoin(int coin);
    void PrepareByOpenedImage(easel::Sprite image, int rewardAmount);

    void SetReward(int coin);
    void SetReward(const easel::Template& itemTemplate);
    void SetReward(const easel::Template& itemTemplate, glm::vec3 offsetPosition, glm::vec3 rotation,
                   glm::vec3 scale);
    void SetRewardObject(easel::SceneObject* item, glm::vec3 offsetPosition, glm::vec3 rotation,
                         glm::vec3 scale);
    void SetHeader(const std::string& message);
    void SetClaimHeader(const std::string& message);

    // Stores the callbacks (each may be empty), shows the overlay and starts CoPlay.
    easel::RoutineHandle Play(ClaimDelegete onClaim, DeclineDelegate onDecline, CompleteDelegate onComplete);

    // Bound to the buttons by the template. Ignored outside WaitClaimOrDecline.
    void OnClickClaim();
    void OnClickDecline();

    void Claim() { _state = State::PlayClaim; }
    void Decline() { _state = State::Close; }

    bool IsUsingPresentBox() const;
    bool IsRewardCoin() const;

    State state() const { return _state; }
    // The current item instance (null when the reward is not an item).
    easel::SceneObject* item() const { return _item.get(); }
    int coin() const { return _coin; }

    // Durations of the sequence, in seconds.
    static constexpr float kDeclineDelay = 2.f;
    static constexpr float kDeclineFade = 1.f;
    static constexpr float kSpinSeconds = 3.f;
    static constexpr float kShineTurnSeconds = 11.f;

private:
    easel::Routine CoPlay();
    // The reveal after the get label has landed (opened mode).
    void OnGetLabelLanded();
    // Stops every tween of the overlay's moving parts.
    void KillTweens();

    ClaimDelegete _onClaim;
    DeclineDelegate _onDecline;
    CompleteDelegate _onComplete;
    State _state = State::PrePlay;
    easel::Ref<easel::SceneObject> _item;
    std::int32_t _coin = 0;
    std::optional<std::string> _claimHeaderMessage;

public:
    // Optional sound hooks, called at the reveal; the game assigns none.
    SeDelegate onOpenItemBoxSe, onOpenCoinBoxSe, onOpenedItemSe, onOpenedCoinSe;
};

std::string ToString(SurpriseOverRay::State s);

}  // namespace Corvane
