/*
 * Plays an offer screen as a chain of short tweens, where the end of one stage starts the next.
 * Init clears what an earlier showing left behind and must run before Play, which stores the
 * callbacks and the level and starts CoPlay. CoPlay dresses and colours the item, draws the layers
 * and starts two tweens: the title's end calls ShowPlayButton, the item's end turns the
 * background. The click handlers then report the choice. These steps share the tween handles, so
 * an old tween is killed before its handle is used again.
 */
#include "game/rewards/BossLevelOverRayManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/BackGroundManager.h"
#include "game/rewards/Skin.h"
#include "game/ui/Util.h"

namespace Corvane {
namespace {

using easel::Debug;

// Template references may be unset, so both overloads skip a null one.
void SetShown(const easel::Ref<easel::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const easel::Ref<easel::Graphic>& graphic, bool shown) {
    if (graphic) graphic->gameObject().SetActive(shown);
}

}  // namespace

void BossLevelOverRayManager::OnDestroy() {
    KillTweens();
}

// Covers every tween handle of the class. A new handle belongs here too, or its tween would run on
// past Init and OnDestroy.
void BossLevelOverRayManager::KillTweens() {
    _titleTween.Kill();
    _itemTween.Kill();
    _paintTween.Kill();
    _declineTween.Kill();
    _canvasTween.Kill();
}

void BossLevelOverRayManager::Init(BackGroundManager* backGroundManager) {
    _backGroundManager = backGroundManager;
    // A showing cut short (or a decline still leaving) must not finish over the new one.
    KillTweens();
    SetShown(_titleLabel, false);
    SetShown(_paintButton, false);
    SetShown(_declineButton, false);
    // The last showing left the button tappable once its fade had begun.
    if (_declineButton) _declineButton->setRaycastTarget(false);
    // A decline fades the whole group to 0, and no later step brings it back.
    if (_canvasGroup) _canvasGroup->setAlpha(1.f);
    _tapedDecline = false;
    if (_titleLabel)
        _titleTween =
            easel::tween::DOLocalMove(_titleLabel->transform(), glm::vec3(kTitleParkX, 0.f, 0.f), 0.f);
}

void BossLevelOverRayManager::Play(PlayRewardDelegete onPlayReward, DeclineDelegate onDecline,
                                   CompleteDelegate onComplete, std::shared_ptr<const LevelInfo> levelinfo) {
    _onPlayReward = std::move(onPlayReward);
    _onDecline = std::move(onDecline);
    _onComplete = std::move(onComplete);
    _levelInfo = std::move(levelinfo);
    if (!_levelInfo)
        Debug::LogError("BossLevelOverRayManager.Play: no level record; the item is shown plain white");
    // After a decline the item rests at x = -10, so without this it would enter from the left. The
    // park position is set in world space, while kItemRest and kItemLeave are local to the parent.
    if (_TshirtOffset) {
        _itemTween.Kill();
        _TshirtOffset->transform().setPosition(kItemParked);
    }
    gameObject().SetActive(true);
    StartRoutine(CoPlay(this));
}

easel::Routine BossLevelOverRayManager::CoPlay(BossLevelOverRayManager* self) {
    // Tween callbacks hold a Ref: they reach no destroyed overlay.
    const easel::Ref<BossLevelOverRayManager> ref(self);

    if (self->_titleLabel) {
        self->_titleLabel->SetActive(true);
        // Init's zero-length parking move uses the same handle and must not still be pending when
        // the slide starts.
        self->_titleTween.Kill();
        self->_titleTween =
            easel::tween::DOLocalMove(self->_titleLabel->transform(), glm::vec3(0.f), kTitleSeconds)
                .OnComplete([ref] {
                    if (ref) ref->ShowPlayButton();
                });
    } else {
        Debug::LogError("BossLevelOverRayManager: no title; the buttons show at once");
        self->ShowPlayButton();
    }

    // Comes before the colouring, since DressItem may replace the model. A reused model is
    // coloured again too, because the level may differ.
    self->DressItem();
    if (easel::Renderer* item = self->ItemRenderer())
        item->material().setColor(self->_levelInfo ? self->_levelInfo->TshirtColor : easel::Color::white());
    self->DrawExample();

    if (self->_TshirtOffset) {
        // The item lands at 0.25 s, before the title at 0.5 s; the background then takes 1 s and
        // is done at about 1.25 s.
        self->_itemTween =
            easel::tween::DOLocalMove(self->_TshirtOffset->transform(), kItemRest, kItemInSeconds)
                .OnComplete([ref] {
                    if (ref && ref->_backGroundManager)
                        ref->_backGroundManager->ChangeBackGround(true, kBackGroundSeconds);
                });
    } else {
        Debug::LogError("BossLevelOverRayManager: no _TshirtOffset; the item is not shown");
    }
    co_return;
}

// Takes the first selected skin, falls back to skin 0 when none is selected or its model is
// missing, and keeps the current model if nothing can be loaded.
void BossLevelOverRayManager::DressItem() {
    std::int32_t id = 0;
    CoreServices* core = CoreServices::instance();
    const std::vector<std::int32_t> ids =
        core ? core->saveData().GetSkinIds(Skin::state::Select) : std::vector<std::int32_t>{};
    if (!core)
        Debug::LogError("BossLevelOverRayManager: no save data; showing skin 0");
    else if (ids.empty())
        // A reset or hand-made save: dress the first skin, as the next level build selects it. The overlay
        // itself leaves the save data alone.
        Debug::LogWarning("BossLevelOverRayManager: no skin is selected; showing skin 0");
    else
        id = ids[0];
    // _skinId starts at -1, so the first showing goes on to load. A model destroyed elsewhere is
    // loaded again as well, because its Ref has gone null.
    if (id == _skinId && _skinObject) return;

    const Skin skin;
    std::shared_ptr<const easel::Template> model = skin.GetSkinObject(id);
    if (!model && id != 0) {
        Debug::LogErrorf("BossLevelOverRayManager: skin {} has no item model; showing skin 0", id);
        id = 0;
        // Say skin 3 is worn but has no model: the first showing loads skin 0 and stores _skinId =
        // 0. The next one passes the test above, since 3 is not 0, and stops here with the right
        // model already in place.
        if (_skinId == 0 && _skinObject) return;
        model = skin.GetSkinObject(0);
    }
    if (!model) {
        Debug::LogErrorf("BossLevelOverRayManager: no item model for skin {}; the old model is kept", id);
        return;
    }
    if (!_TshirtOffset) return;
    easel::SceneObject* object = easel::Instantiate(*model, &_TshirtOffset->transform(), false);
    if (!object) return;
    // The old model goes only now that its successor exists.
    if (_skinObject) easel::Destroy(_skinObject.get());
    _skinObject = object;
    _skinId = id;
}

easel::Renderer* BossLevelOverRayManager::ItemRenderer() const {
    if (!_skinObject) return nullptr;
    // The root is tried before the children, so a model with its renderer on a child still gets
    // its colour.
    if (auto* renderer = _skinObject->GetComponent<easel::Renderer>()) return renderer;
    return _skinObject->GetComponentInChildren<easel::Renderer>(true);
}

void BossLevelOverRayManager::DrawExample() {
    // All go off first: after a boss with three layers, one with a single layer would otherwise
    // keep two old ones on show.
    for (const auto& renderer : _exampleRenderers)
        if (renderer) renderer->gameObject().SetActive(false);
    if (!_levelInfo) return;

    std::size_t layers = _levelInfo->maskTextures.size();
    if (_exampleRenderers.size() < layers)
        Debug::LogErrorf(
            "BossLevelOverRayManager: {} layers but {} example renderers; the layers without one are not "
            "drawn",
            layers, _exampleRenderers.size());
    if (_levelInfo->rollerColors.size() < layers)
        Debug::LogErrorf(
            "BossLevelOverRayManager: {} layers but {} roller colours; the layers without one are not drawn",
            layers, _levelInfo->rollerColors.size());
    // Five masks, four renderers and five colours give 4, so the index stays in range of all three
    // lists.
    layers = std::min({layers, _exampleRenderers.size(), _levelInfo->rollerColors.size()});

    for (std::size_t i = 0; i < layers; ++i) {
        easel::Renderer* renderer = _exampleRenderers[i].get();
        if (!renderer) {
            Debug::LogErrorf("BossLevelOverRayManager: example renderer {} is missing", i);
            // A gap costs its own layer alone; the later ones keep their index, and with it their
            // colour and mask.
            continue;
        }
        easel::Material& material = renderer->material();
        material.SetColor("PaintColor", _levelInfo->rollerColors[i]);
        material.SetTexture("MaskTexture", _levelInfo->maskTextures[i]);
        material.SetFloat("Upper", 1.f);
        material.SetInt("IsMask", 0);
        renderer->gameObject().SetActive(true);
    }
}

void BossLevelOverRayManager::ShowPlayButton() {
    const easel::Ref<BossLevelOverRayManager> ref(this);
    if (_paintButton) {
        easel::Transform& button = _paintButton->transform();
        _paintButton->gameObject().SetActive(true);
        // Set in the same call that activates the button, so the pop starts from nothing. OutBack
        // goes a little past 1 before it settles.
        button.setLocalScale(glm::vec3(0.f));
        _paintTween.Kill();
        _paintTween = easel::tween::DOScale(button, 1.f, kPaintPopSeconds).SetEase(easel::Ease::OutBack);
    }
    if (_declineButton) {
        _declineButton->gameObject().SetActive(true);
        // Invisible until its fade begins, and untappable until then too.
        _declineButton->setRaycastTarget(false);
        Varnek::HyperCasual::Util::SetAlpha(_declineButton.get(), 0.f);
        _declineTween.Kill();
        // Counted from Play, the title lands at 0.5 s, the delay ends at 2.5 s, where OnStart
        // makes the button tappable, and the fade reaches 0.6 at 3.5 s.
        _declineTween = easel::tween::DOFade(_declineButton, kDeclineAlpha, kDeclineFadeSeconds)
                            .SetDelay(kDeclineDelay)
                            .OnStart([ref] {
                                if (ref && ref->_declineButton) ref->_declineButton->setRaycastTarget(true);
                            });
    }
}

void BossLevelOverRayManager::OnClickClaim() {
    // Calling an empty std::function throws, so an unset callback ends the tap here.
    if (_tapedDecline || !_onPlayReward) return;
    // A copy: the callback may start a new showing, which replaces the slot while it runs.
    const PlayRewardDelegete callback = _onPlayReward;
    callback();
}

void BossLevelOverRayManager::OnClickDecline() {
    if (_tapedDecline) return;
    // Set before the exit starts, so a second decline or a claim during the exit returns at once.
    // Init clears it.
    _tapedDecline = true;
    const easel::Ref<BossLevelOverRayManager> ref(this);
    if (_canvasGroup) {
        _canvasTween.Kill();
        _canvasTween = easel::tween::DOFade(_canvasGroup, 0.f, kUiFadeSeconds);
    }
    // Reads _onDecline when the exit ends, not at the tap. The UI has faded after 1 s and the item
    // is gone after 1.25 s, so the callback follows both.
    auto declined = [ref] {
        if (!ref || !ref->_onDecline) return;
        const DeclineDelegate callback = ref->_onDecline;
        callback();
    };
    if (_TshirtOffset) {
        _itemTween.Kill();
        _itemTween = easel::tween::DOLocalMove(_TshirtOffset->transform(), kItemLeave, kItemOutSeconds)
                         .OnComplete(declined);
    }
    if (_backGroundManager) _backGroundManager->ChangeBackGround(false, kBackGroundSeconds);
    // Comes last because the callback may start a new showing; the background change must be under
    // way before that.
    if (!_TshirtOffset) {
        Debug::LogError("BossLevelOverRayManager: no _TshirtOffset; declining at once");
        declined();
    }
}

}  // namespace Corvane
