// Index of this file:
// [SECTION] Preparation
// [SECTION] Play and control
// [SECTION] The sequence

#include "game/rewards/SurpriseOverRay.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Awaitables.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Util.h"

namespace Corvane {
namespace {

namespace tw = easel::tween;
using easel::Ease;
using Varnek::HyperCasual::Util;

// Null references are skipped, so the sequence can run on an overlay that lacks some of its parts.
template <class T>
void SetShown(const easel::Ref<T>& target, bool shown) {
    if (target) target->gameObject().SetActive(shown);
}

// Chosen over the template for scene objects, which are switched directly instead of through a
// component's gameObject().
void SetShown(const easel::Ref<easel::SceneObject>& target, bool shown) {
    if (target) target->SetActive(shown);
}

// Tells whether this showing has a picture: PrepareByOpenedImage sets the sprite and CoPlay clears
// it at the end.
bool HasSprite(const easel::Ref<easel::Image>& image) {
    return image && image->sprite().texture != nullptr;
}

void Invoke(const std::function<void()>& callback) {
    // A copy: the callback may prepare the overlay again, which replaces the slot it came from.
    if (std::function<void()> f = callback) f();
}

}  // namespace

// [SECTION] Preparation

void SurpriseOverRay::Format() {
    // Brings the overlay back to a hidden, empty state whatever the last showing left behind.
    // Reward and claim header must be set after this, because both are dropped here.
    _state = State::PrePlay;
    _coin = 0;
    _claimHeaderMessage.reset();
    if (_item) easel::Destroy(_item.get());
    _item.reset();
    // Every running tween of the overlay stops here, not only the shine's: the endless spin and bob of the
    // reward root would otherwise add up with the next showing's.
    KillTweens();
    // Play switches the object on again. The parts below stay hidden until a preparation or a step
    // of CoPlay shows them.
    gameObject().SetActive(false);
    SetShown(_background, false);
    SetShown(_headersRoot, false);
    SetShown(_rewardRoot, false);
    SetShown(_presentBox, false);
    SetShown(_openedRoot, false);
    SetShown(_coinReward, false);
    SetShown(_itemRoot, false);
    SetShown(_rewardImage, false);
    SetShown(_shine, false);
    SetShown(_flash, false);
    SetShown(_coinNumber, false);
    SetShown(_claimButton, false);
    SetShown(_declineButton, false);
    SetShown(_getLabel, false);
}

// The opened root stays hidden for now; the claim step of CoPlay swaps the box for it.
void SurpriseOverRay::PrepareByPresentBox() {
    Format();
    SetShown(_presentBox, true);
}

// Leaves the reward itself to the caller, who sets it after this call because Format destroys any
// earlier item.
void SurpriseOverRay::PrepareByOpenedItem() {
    Format();
    SetShown(_openedRoot, true);
}

void SurpriseOverRay::PrepareByOpenedCoin(int coin) {
    Format();
    SetShown(_openedRoot, true);
    SetReward(coin);
}

// The picture is only stored here; CoPlay shows it once it finds a sprite. The amount goes through
// the coin reward, so IsRewardCoin is true for this kind too. Without a reward image the error is
// logged and the amount is still set.
void SurpriseOverRay::PrepareByOpenedImage(easel::Sprite image, int rewardAmount) {
    Format();
    if (_rewardImage) {
        _rewardImage->setSprite(std::move(image));
        _rewardImage->SetNativeSize();
    } else {
        easel::Debug::LogError("SurpriseOverRay.PrepareByOpenedImage: the overlay has no reward image");
    }
    SetReward(rewardAmount);
}

void SurpriseOverRay::SetReward(int coin) {
    SetShown(_itemRoot, false);
    SetShown(_coinReward, true);
    _coin = coin;
    // An amount of 50 reads "+50". The label stays hidden until CoPlay shows it, and only for
    // amounts of 1 or more.
    if (_coinNumber) _coinNumber->setText("+" + std::to_string(coin));
}

void SurpriseOverRay::SetReward(const easel::Template& itemTemplate) {
    SetReward(itemTemplate, glm::vec3(0.f), glm::vec3(0.f), glm::vec3(1.f));
}

void SurpriseOverRay::SetReward(const easel::Template& itemTemplate, glm::vec3 offsetPosition,
                                glm::vec3 rotation, glm::vec3 scale) {
    // The old item goes first, so when the root is missing or instantiation fails the overlay
    // holds no item instead of a stale one.
    if (_item) easel::Destroy(_item.get());
    _item.reset();
    if (!_itemRoot) {
        easel::Debug::LogError("SurpriseOverRay.SetReward: the overlay has no item root");
        return;
    }
    easel::SceneObject* item = easel::Instantiate(itemTemplate, _itemRoot.get(), false);
    if (!item) return;  // Instantiate logged why
    SetRewardObject(item, offsetPosition, rotation, scale);
}

// Makes the given object the overlay's reward. From then on the overlay destroys it, either when
// another item replaces it or at the next Format.
void SurpriseOverRay::SetRewardObject(easel::SceneObject* item, glm::vec3 offsetPosition, glm::vec3 rotation,
                                      glm::vec3 scale) {
    if (!item || !_itemRoot) {
        easel::Debug::LogError("SurpriseOverRay.SetRewardObject: no item or no item root");
        return;
    }
    // Passing the current item again must not destroy it, for instance when only its offset or
    // scale changes.
    if (_item && _item.get() != item) easel::Destroy(_item.get());
    item->transform().SetParent(_itemRoot.get(), false);
    _item = item;
    // Which of these two roots is active is what IsRewardCoin reads later, so they are switched
    // together.
    SetShown(_itemRoot, true);
    SetShown(_coinReward, false);
    Util::ChangeLayerWithChildren(item, gameObject().layer());
    // Written after the parenting, so the three values are relative to the item root.
    item->transform().setLocalPosition(offsetPosition);
    item->transform().setLocalEulerAngles(rotation);
    item->transform().setLocalScale(scale);
}

void SurpriseOverRay::SetHeader(const std::string& message) {
    for (const auto& header : _headers)
        if (header) header->setText(message);
}

// Only kept here; CoPlay hands it to SetHeader once the claim is granted. Without a message the
// headers keep their text.
void SurpriseOverRay::SetClaimHeader(const std::string& message) {
    _claimHeaderMessage = message;
}

// [SECTION] Play and control

easel::RoutineHandle SurpriseOverRay::Play(ClaimDelegete onClaim, DeclineDelegate onDecline,
                                           CompleteDelegate onComplete) {
    // The callbacks are in place before the routine starts, and the object, which Format left
    // inactive, is switched on first.
    _onClaim = std::move(onClaim);
    _onDecline = std::move(onDecline);
    _onComplete = std::move(onComplete);
    gameObject().SetActive(true);
    return StartRoutine(CoPlay());
}

// Only reports the tap. The state stays WaitClaimOrDecline until the owner calls Claim(), so if
// the owner does not grant the reward the buttons remain.
void SurpriseOverRay::OnClickClaim() {
    if (_state != State::WaitClaimOrDecline) return;
    Invoke(_onClaim);
}

// Unlike a claim, this needs no answer from the owner: the state moves to Close once the callback
// returns, and CoPlay leaves its wait loop.
void SurpriseOverRay::OnClickDecline() {
    if (_state != State::WaitClaimOrDecline) return;
    Invoke(_onDecline);
    _state = State::Close;
}

// Read from the box's active flag, so CoPlay has to ask before it hides the box.
bool SurpriseOverRay::IsUsingPresentBox() const {
    return _presentBox && _presentBox->gameObject().activeSelf();
}

bool SurpriseOverRay::IsRewardCoin() const {
    return _coinReward && _coinReward->gameObject().activeSelf();
}

// Tweens are stopped by target. Fades run on the component while scaling and turning run on its
// transform, so a part that does both, such as the shine, needs two kills. A new tween on another
// part needs its target added here, or it outlives the showing.
void SurpriseOverRay::KillTweens() {
    auto kill = [](const void* target) {
        if (target) tw::Kill(target);
    };
    kill(_rewardRoot.get());
    kill(_shine.get());
    if (_shine) kill(&_shine->transform());
    kill(_flash.get());
    kill(_background.get());
    kill(_headersRoot.get());
    if (_headersRoot) kill(&_headersRoot->transform());
    kill(_rewardImage.get());
    if (_rewardImage) kill(&_rewardImage->transform());
    if (_claimButton) kill(&_claimButton->transform());
    kill(_declineButton.get());
    kill(_getLabel.get());
}

std::string ToString(SurpriseOverRay::State s) {
    // With no default label a compiler can warn when a new state lacks a case. Values outside the
    // enum fall through to the number below.
    switch (s) {
        case SurpriseOverRay::State::PrePlay:
            return "PrePlay";
        case SurpriseOverRay::State::Appear:
            return "Appear";
        case SurpriseOverRay::State::WaitClaimOrDecline:
            return "WaitClaimOrDecline";
        case SurpriseOverRay::State::PlayClaim:
            return "PlayClaim";
        case SurpriseOverRay::State::Close:
            return "Close";
    }
    return std::to_string(static_cast<std::int32_t>(s));
}

// [SECTION] The sequence

void SurpriseOverRay::OnGetLabelLanded() {
    if (_flash) {
        SetShown(_flash, true);
        Util::SetAlpha(_flash.get(), 1.f);
        tw::DOFade(_flash, 0.f, 0.25f).SetEase(Ease::InCirc);
    }
    // The hook follows the active reward root; an unset hook is skipped by Invoke.
    Invoke(IsRewardCoin() ? onOpenedCoinSe : onOpenedItemSe);
    if (_rewardRoot) tw::DOPunchScale(_rewardRoot, glm::vec3(0.2f), 0.5f, 20, 1.f);
}

// Missing parts are skipped, but the timed waits still run. The pops last 0.35 seconds and the
// waits between them 0.25, so each step begins before the last has settled. With a background the
// buttons come after about 1 second: its 0.25 fade and three waits of 0.25.
easel::Routine SurpriseOverRay::CoPlay() {
    // 1. The backdrop fades in.
    _state = State::Appear;
    if (_background) {
        SetShown(_background, true);
        Util::SetAlpha(_background.get(), 0.f);
        const easel::Tween fade = tw::DOFade(_background, 1.f, 0.25f);
        co_await fade;
    }

    // 2. The header pops.
    if (_headersRoot) {
        SetShown(_headersRoot, true);
        // The end of an earlier showing faded the headers to 0, so the alpha has to be restored.
        _headersRoot->setAlpha(1.f);
        _headersRoot->transform().setLocalScale(glm::vec3(0.f));
        tw::DOScale(_headersRoot->transform(), 1.f, 0.35f).SetEase(Ease::OutBack);
    }
    co_await easel::WaitSeconds{0.25f};

    // 3. The reward pops under the shine.
    if (_rewardRoot) {
        SetShown(_rewardRoot, true);
        _rewardRoot->setLocalScale(glm::vec3(0.f));
        tw::DOScale(_rewardRoot, 1.f, 0.35f).SetEase(Ease::OutBack);
    }
    if (HasSprite(_rewardImage)) {
        SetShown(_rewardImage, true);
        _rewardImage->transform().setLocalScale(glm::vec3(0.f));
        tw::DOScale(_rewardImage->transform(), 1.f, 0.35f).SetEase(Ease::OutBack);
    }
    if (_shine) {
        SetShown(_shine, true);
        Util::SetAlpha(_shine.get(), 0.f);
        // A relative full turn ends at the angle it started from, so the endless linear loop shows
        // no jump.
        tw::DOLocalRotate(_shine->transform(), {0.f, 0.f, -360.f}, kShineTurnSeconds)
            .SetRelative(true)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
        tw::DOFade(_shine, 0.5f, 0.5f);
    }
    co_await easel::WaitSeconds{0.25f};

    // 4. The reward spins and bobs.
    if (_coin >= 1) SetShown(_coinNumber, true);
    if (_rewardRoot) {
        tw::DOLocalRotate(_rewardRoot, {0.f, 360.f, 0.f}, kSpinSeconds)
            .SetRelative(true)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
        const glm::vec3 up{0.f, 1.f, 0.f};
        // Moves up by 0.05 and back within 1.2 seconds, then repeats in reverse without end.
        tw::DOLocalPath(_rewardRoot, {up * 0.05f, glm::vec3(0.f)}, 1.2f, easel::PathType::Linear, 10)
            .SetLoops(-1, easel::LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    co_await easel::WaitSeconds{0.25f};

    // 5. The buttons: claim pops now, decline fades in later and takes taps only once its fade begins.
    _state = State::WaitClaimOrDecline;
    if (_claimButton) {
        SetShown(_claimButton, true);
        _claimButton->transform().setLocalScale(glm::vec3(0.f));
        tw::DOScale(_claimButton->transform(), 1.f, 0.35f).SetEase(Ease::OutBack);
    }
    if (_declineButton) {
        SetShown(_declineButton, true);
        Util::SetAlpha(_declineButton.get(), 0.f);
        // At alpha 0 the button is active but invisible, so it must not catch taps meant for
        // something else.
        _declineButton->setRaycastTarget(false);
        const easel::Ref<easel::Graphic> decline = _declineButton;
        // The fade starts 2 seconds after the buttons step and takes 1 second, so decline accepts
        // taps from second 2 and is fully visible at second 3. The callback holds its own
        // reference and checks it before use.
        tw::DOFade(_declineButton, 1.f, kDeclineFade).SetDelay(kDeclineDelay).OnStart([decline] {
            if (decline) decline->setRaycastTarget(true);
        });
    }

    // 6. Until the owner grants the claim or the player declines.
    while (_state == State::WaitClaimOrDecline) co_await easel::WaitFrame{};
    // A claim granted after 1 second would leave the delayed fade pending, and it would later run
    // on a hidden button.
    if (_declineButton) tw::Kill(_declineButton.get());
    SetShown(_claimButton, false);
    SetShown(_declineButton, false);

    // 7. The claim.
    if (_state == State::PlayClaim) {
        if (IsUsingPresentBox()) {
            // The box swells to 1.5 and drops back to 1.2, each in 0.1 seconds, just before it
            // opens.
            if (_rewardRoot) tw::DOScale(_rewardRoot, 1.5f, 0.1f);
            co_await easel::WaitSeconds{0.1f};
            if (_rewardRoot) tw::DOScale(_rewardRoot, 1.2f, 0.1f).SetEase(Ease::InCubic);
            co_await easel::WaitSeconds{0.1f};
            if (_rewardRoot) {
                // The endless spin and bob must end before the pose is reset, otherwise their next
                // update would overwrite it. The punch then starts from position zero, no rotation
                // and scale 1.
                tw::Kill(_rewardRoot.get());
                _rewardRoot->setLocalPosition(glm::vec3(0.f));
                _rewardRoot->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
                _rewardRoot->setLocalScale(glm::vec3(1.f));
                tw::DOPunchScale(_rewardRoot, glm::vec3(0.1f), 0.5f, 20, 1.f);
            }
            SetShown(_presentBox, false);
            SetShown(_openedRoot, true);
            if (_flash) {
                SetShown(_flash, true);
                Util::SetAlpha(_flash.get(), 1.f);
                // This flash fades over 1 second, inside the 2 seconds for which the opened reward
                // is held below.
                tw::DOFade(_flash, 0.f, 1.f);
            }
            Invoke(IsRewardCoin() ? onOpenCoinBoxSe : onOpenItemBoxSe);
            if (_claimHeaderMessage) SetHeader(*_claimHeaderMessage);
            if (_coin >= 1) SetShown(_coinNumber, true);
            co_await easel::WaitSeconds{2.f};
        } else {
            if (_rewardRoot) {
                // Stops the spin wherever it is and turns the reward back to the identity
                // rotation; glm::quat takes w first.
                tw::Kill(_rewardRoot.get());
                _rewardRoot->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            }
            if (_getLabel) {
                SetShown(_getLabel, true);
                // Starts at 100 times its size and shrinks to 1 in 0.35 seconds, so it seems to
                // fall onto the screen.
                _getLabel->setLocalScale(glm::vec3(100.f));
            }
            if (_claimHeaderMessage) SetHeader(*_claimHeaderMessage);
            if (_getLabel) {
                const easel::Ref<SurpriseOverRay> self = this;
                // The reveal waits for the label to land. The callback checks its reference first,
                // so nothing is called on an overlay that no longer exists.
                tw::DOScale(_getLabel, 1.f, 0.35f).SetEase(Ease::InCubic).OnComplete([self] {
                    if (self) self->OnGetLabelLanded();
                });
            } else {
                // Without a label there is no landing to wait for, so the reveal runs at once.
                OnGetLabelLanded();
            }
            // Counted from the start of the label's fall, so about 1.65 seconds remain after it
            // lands.
            co_await easel::WaitSeconds{2.f};
        }
    }

    // 8. Close.
    _state = State::Close;
    // This shrink lasts 0.35 seconds, longer than the 0.2 wait below, but the next wait brings the
    // total to 0.45, so it finishes before the tweens are killed.
    if (_rewardRoot) tw::DOScale(_rewardRoot, 0.f, 0.35f).SetEase(Ease::InBack);
    if (HasSprite(_rewardImage)) tw::DOScale(_rewardImage->transform(), 0.f, 0.35f).SetEase(Ease::InBack);
    if (_shine) tw::DOFade(_shine, 0.f, 0.25f);
    co_await easel::WaitSeconds{0.2f};

    // 9.
    if (_headersRoot) tw::DOFade(_headersRoot, 0.f, 0.25f);
    if (_background) tw::DOFade(_background, 0.f, 0.25f);
    SetShown(_coinNumber, false);
    if (_getLabel) tw::DOScale(_getLabel, 0.f, 0.25f).SetEase(Ease::InBack);
    co_await easel::WaitSeconds{0.25f};

    // 10. Hidden; the endless spin, bob and shine turn stop with it.
    if (_rewardImage) _rewardImage->setSprite({});
    KillTweens();
    gameObject().SetActive(false);
    // Called last, when everything is already hidden and stopped. An owner may prepare and play
    // the next showing from here; called earlier, that showing would be switched off by the lines
    // above.
    Invoke(_onComplete);
}

}  // namespace Corvane
