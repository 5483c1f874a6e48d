#pragma once
// BossLevelOverRayManager: the offer shown before a boss level — the item in the worn skin and the level's
// colour with its finished design laid over it, a title, a paint button and, later, a faint decline button.
// It only animates and reports the player's choice through its callbacks; the game manager shows the ad,
// hides the overlay and moves on. One instance lives for the whole run and is shown again for later bosses.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/puzzle/LevelInfo.h"

namespace easel {
class CanvasGroup;
class Graphic;
class Renderer;
class SceneObject;
}  // namespace easel

namespace Corvane {

class BackGroundManager;

class BossLevelOverRayManager : public easel::Component {
public:
    using PlayRewardDelegete = std::function<void()>;
    using DeclineDelegate = std::function<void()>;
    using CompleteDelegate = std::function<void()>;

    // Where the code puts the title and the item; the rest of the layout is the template's.
    static constexpr float kTitleParkX = 2000.f;
    static constexpr glm::vec3 kItemParked{10.f, 0.f, 0.f};
    static constexpr glm::vec3 kItemRest{0.f, 0.1f, 0.f};
    static constexpr glm::vec3 kItemLeave{-10.f, 0.f, 0.f};
    static constexpr float kTitleSeconds = 0.5f;
    static constexpr float kItemInSeconds = 0.25f;
    static constexpr float kBackGroundSeconds = 1.f;
    static constexpr float kPaintPopSeconds = 0.35f;
    static constexpr float kDeclineDelay = 2.f;
    static constexpr float kDeclineFadeSeconds = 1.f;
    static constexpr float kDeclineAlpha = 0.6f;
    static constexpr float kUiFadeSeconds = 1.f;
    static constexpr float kItemOutSeconds = 1.25f;

    // Template settings. The paint and decline buttons' clicks are bound to OnClickClaim / OnClickDecline.
    easel::Ref<easel::SceneObject> _titleLabel;
    easel::Ref<easel::Graphic> _paintButton;
    easel::Ref<easel::Graphic> _declineButton;
    // Parent of the item model and of the example layers (turned and scaled by the template as it likes).
    easel::Ref<easel::SceneObject> _TshirtOffset;
    // One per possible layer, each with the paint shader.
    std::vector<easel::Ref<easel::Renderer>> _exampleRenderers;
    easel::Ref<easel::CanvasGroup> _canvasGroup;

    void OnDestroy() override;

    // Before every showing: hides the title and both buttons, parks the title off screen to the right and
    // makes the overlay's UI opaque and tappable again.
    void Init(BackGroundManager* backGroundManager);
    // Stores the callbacks and the level, parks the item off screen to the right, shows the overlay and
    // runs the entrance. A null level is logged and drawn as a plain white item.
    void Play(PlayRewardDelegete onPlayReward, DeclineDelegate onDecline, CompleteDelegate onComplete,
              std::shared_ptr<const LevelInfo> levelinfo);

    // Each tap asks again (the game manager filters repeats); nothing after a decline.
    void OnClickClaim();
    // Once: fades the UI, sends the item off to the left, switches the background back, then calls back.
    void OnClickDecline();

    std::int32_t skinId() const { return _skinId; }
    easel::SceneObject* skinObject() const { return _skinObject.get(); }
    bool tapedDecline() const { return _tapedDecline; }

private:
    // Runs when the title has arrived: the paint button pops in, the decline button fades in later.
    void ShowPlayButton();
    // Does all its work in its first step; tweens and their callbacks drive the rest.
    static easel::Routine CoPlay(BossLevelOverRayManager* self);

    // The worn skin's model under _TshirtOffset (reused while the worn skin stays the same).
    void DressItem();
    // The first renderer of the item model, or null.
    easel::Renderer* ItemRenderer() const;
    void DrawExample();
    void KillTweens();

    PlayRewardDelegete _onPlayReward;
    DeclineDelegate _onDecline;
    CompleteDelegate _onComplete;
    std::shared_ptr<const LevelInfo> _levelInfo;
    std::int32_t _skinId = -1;
    easel::Ref<easel::SceneObject> _skinObject;
    bool _tapedDecline = false;
    easel::Ref<BackGroundManager> _backGroundManager;

    easel::Tween _titleTween;
    easel::Tween _itemTween;
    easel::Tween _paintTween;
    easel::Tween _declineTween;
    easel::Tween _canvasTween;
};

}  // namespace Corvane
