#pragma once
// Overlay: the review module's star-rating dialog. The board slides in over a dimmed background; the player
// picks one to five stars. A rating below `_requireRate` offers only the next button; a good one pops up the
// rate button, which opens the store page, and fades the next button in a second later. Either way the
// overlay closes (hides, or is destroyed when told to) and calls its completion once.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/engagement/ReviewRequester.h"

namespace easel {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace easel

namespace Varnek::HyperCasual::ReviewRequester {

class Overlay : public easel::Component {
public:
    static constexpr float kBackgroundFadeSeconds = 0.25f;
    static constexpr float kBoardMoveSeconds = 0.35f;
    static constexpr float kRatePopSeconds = 0.35f;
    static constexpr float kNextDelaySeconds = 1.f;
    static constexpr float kNextFadeSeconds = 1.f;
    static constexpr float kHideSeconds = 0.35f;
    static constexpr float kRateHideSeconds = 0.25f;

    // Template settings. The next button's alpha is its CanvasGroup's (its graphic's without one).
    easel::Ref<easel::CanvasGroup> _background;
    easel::Ref<easel::RectTransform> _board;
    glm::vec2 _boardStartAnchorPosition{0.f, -1600.f};
    std::vector<easel::Ref<easel::Image>> _unratedStars;
    std::vector<easel::Ref<easel::Image>> _ratedStars;
    easel::Ref<easel::Button> _rateButton;
    easel::Ref<easel::Button> _nextButton;

    ReviewRequestCompleteDelegate _onComplete;
    easel::Sequence _seq;
    std::int32_t _requireRate = 4;
    std::int32_t _rate = 0;
    bool _destroySelf = false;
    std::string _url;

    void OnDestroy() override;

    void Init(ReviewRequestCompleteDelegate onComplete, std::string url, std::int32_t requireRate);
    void SetDestroySelf(bool destroySelf);
    // Shows the overlay (again, if it was closed) and runs its entrance: the background fades in, then the
    // board slides from `_boardStartAnchorPosition` to the middle; no star is rated and both buttons hide.
    void PlayAppear();
    // Rated star i shows exactly when i < rate.
    void UpdateStars(std::int32_t rate);

    // Bound to the star buttons with their star number (1 to 5); only while enabled (not while closing).
    void OnClickStar(std::int32_t rate);
    // Only while enabled: opens the store page and closes at once. An empty address opens nothing (logged).
    void OnClickRate();
    // Only while enabled: plays the hide, then closes.
    void OnClickNext();

    std::int32_t rate() const { return _rate; }

private:
    // Disables the overlay and runs its exit: the background fades out while the board and the rate button
    // shrink away; closes at the end.
    void PlayHide();
    // Deactivates the overlay, destroys it when told to, then calls the completion (once per showing).
    void HideOrDestroy();
    // Stops every tween of the two buttons (their pops and fades).
    void KillButtonTweens();
};

}  // namespace Varnek::HyperCasual::ReviewRequester
