#include "game/engagement/ReviewRequesterOverlay.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/ui/Util.h"

namespace Varnek::HyperCasual::ReviewRequester {
namespace {

using easel::Debug;

void SetShown(const easel::Ref<easel::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// What a button's alpha is: its CanvasGroup (so its label fades with it), else its graphic.
easel::CanvasGroup* AlphaGroup(const easel::Ref<easel::Button>& button) {
    return button ? button->GetComponent<easel::CanvasGroup>() : nullptr;
}

void SetAlpha(const easel::Ref<easel::Button>& button, float alpha) {
    if (easel::CanvasGroup* group = AlphaGroup(button))
        group->setAlpha(alpha);
    else if (button)
        Util::SetAlpha(button->targetGraphic.get(), alpha);
}

easel::Tween FadeTo(const easel::Ref<easel::Button>& button, float alpha, float seconds) {
    if (easel::CanvasGroup* group = AlphaGroup(button)) return easel::tween::DOFade(*group, alpha, seconds);
    if (button && button->targetGraphic) return easel::tween::DOFade(*button->targetGraphic, alpha, seconds);
    return {};
}

void KillTweensOf(const easel::Ref<easel::Button>& button) {
    if (!button || !easel::TweenManager::exists()) return;
    easel::tween::Kill(&button->transform());
    if (easel::CanvasGroup* group = AlphaGroup(button)) easel::tween::Kill(group);
    if (button->targetGraphic) easel::tween::Kill(button->targetGraphic.get());
}

}  // namespace

void Overlay::OnDestroy() {
    _seq.Kill();
    KillButtonTweens();
}

void Overlay::Init(ReviewRequestCompleteDelegate onComplete, std::string url, std::int32_t requireRate) {
    _onComplete = std::move(onComplete);
    _url = std::move(url);
    _requireRate = requireRate;
}

void Overlay::SetDestroySelf(bool destroySelf) {
    _destroySelf = destroySelf;
}

void Overlay::PlayAppear() {
    // A closed overlay that stayed (no self-destruction) is shown again, board at full size.
    gameObject().SetActive(true);
    setEnabled(true);
    _seq.Kill();
    KillButtonTweens();
    _seq = easel::tween::Sequence();
    if (_background) {
        _background->setAlpha(0.f);
        _seq.Append(easel::tween::DOFade(*_background, 1.f, kBackgroundFadeSeconds));
    } else {
        Debug::LogError("ReviewRequester.Overlay: no _background; nothing fades in");
    }
    if (_board) {
        _board->setAnchoredPosition(_boardStartAnchorPosition);
        _board->setLocalScale(glm::vec3(1.f));
        _seq.Append(easel::tween::DOAnchorPos(*_board, glm::vec2(0.f), kBoardMoveSeconds)
                        .SetEase(easel::Ease::OutBack));
    } else {
        Debug::LogError("ReviewRequester.Overlay: no _board; nothing slides in");
    }
    UpdateStars(0);
    SetShown(_rateButton, false);
    SetShown(_nextButton, false);
}

void Overlay::UpdateStars(std::int32_t rate) {
    for (std::size_t i = 0; i < _ratedStars.size(); ++i)
        if (_ratedStars[i]) _ratedStars[i]->gameObject().SetActive(static_cast<std::int32_t>(i) < rate);
    _rate = rate;
}

void Overlay::OnClickStar(std::int32_t rate) {
    // Closing: a star must not bring the rate button back, nor stop the exit that ends in the completion.
    if (!enabled()) return;
    UpdateStars(rate);
    if (rate < _requireRate) {
        KillTweensOf(_rateButton);
        SetShown(_rateButton, false);
        SetShown(_nextButton, true);
        SetAlpha(_nextButton, 1.f);
        return;
    }
    if (!_rateButton) {
        Debug::LogError("ReviewRequester.Overlay: no _rateButton; the store page cannot be offered");
        SetShown(_nextButton, true);
        SetAlpha(_nextButton, 1.f);
        return;
    }
    SetShown(_rateButton, true);
    KillTweensOf(_rateButton);
    SetShown(_nextButton, false);
    KillTweensOf(_nextButton);
    easel::Transform& rateTransform = _rateButton->transform();
    rateTransform.setLocalScale(glm::vec3(0.f));
    const easel::Ref<Overlay> self(this);
    easel::tween::DOScale(rateTransform, 1.f, kRatePopSeconds)
        .SetEase(easel::Ease::OutBack)
        .OnComplete([self] {
            if (!self || !self->_nextButton) return;
            SetAlpha(self->_nextButton, 0.f);
            FadeTo(self->_nextButton, 1.f, kNextFadeSeconds).SetDelay(kNextDelaySeconds).OnStart([self] {
                if (self) SetShown(self->_nextButton, true);
            });
        });
}

void Overlay::OnClickRate() {
    if (!enabled()) return;
    // Closed from here on: a second tap (or a tap on next) does nothing.
    setEnabled(false);
    if (_url.empty())
        Debug::LogError("ReviewRequester.Overlay: no store address; no page is opened");
    else
        easel::Application::OpenURL(_url);
    HideOrDestroy();
}

void Overlay::OnClickNext() {
    if (!enabled()) return;
    PlayHide();
}

void Overlay::PlayHide() {
    setEnabled(false);
    _seq.Kill();
    // A pop or a delayed fade still under way must not bring a button back during the exit.
    KillButtonTweens();
    _seq = easel::tween::Sequence();
    SetShown(_nextButton, false);
    if (_background) _seq.Append(easel::tween::DOFade(*_background, 0.f, kHideSeconds));
    if (_board) _seq.Join(easel::tween::DOScale(*_board, 0.f, kHideSeconds).SetEase(easel::Ease::InBack));
    if (_rateButton)
        _seq.Join(easel::tween::DOScale(_rateButton->transform(), 0.f, kRateHideSeconds)
                      .SetEase(easel::Ease::OutSine));
    const easel::Ref<Overlay> self(this);
    // AppendCallback keeps the close on the timeline even when no part of the overlay was set.
    _seq.AppendCallback([self] {
        if (self) self->HideOrDestroy();
    });
}

void Overlay::HideOrDestroy() {
    gameObject().SetActive(false);
    if (_destroySelf) easel::Destroy(&gameObject());
    // Taken out first: the completion is called once, and a request made inside it keeps its own.
    if (ReviewRequestCompleteDelegate onComplete = std::exchange(_onComplete, nullptr)) onComplete();
}

void Overlay::KillButtonTweens() {
    KillTweensOf(_rateButton);
    KillTweensOf(_nextButton);
}

}  // namespace Varnek::HyperCasual::ReviewRequester
