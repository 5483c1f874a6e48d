/*
 * Takes one mask through its rounds in a level. Init readies the tape, the counter and a blank
 * paint area; SetMaskPosition brings the mask onto the item, UpdatePaintArea advances the paint on
 * tape and area together, and CompleteAnimation gives the painted area to the level and starts the
 * peel. The peel routine then returns the mask with a new area and reports to the level, unless
 * breakAnim ends it early. Movement runs through stored tweens, and a running one is killed before
 * another takes over the same transform.
 */
#include "game/puzzle/Mask.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Awaitables.h"
#include "game/core/Vibration.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/StackMask.h"
#include "game/sound/Sound.h"

namespace Corvane {

namespace {

constexpr glm::vec4 kNormalPowerValue{1.f, 1.f, 1.f, 0.f};
constexpr float kTapeMetallic = 0.3f;
constexpr float kAreaSmoothness = 0.5f;
constexpr float kOnItemHeight = 0.11f;
// Added once per layer: with diff 3 the mask rests at y = 0.11 + 0.003 = 0.113.
constexpr float kLayerStep = 0.001f;
constexpr float kOnItemZ = -0.12f;
constexpr float kLiftHeight = 0.21f;
// This offset and the next are added to the start position. A mask that starts at z = -1.9 leaves
// to -4.9 and is parked at -11.9.
constexpr float kOffScreenDz = -3.f;
constexpr float kParkedDz = -10.f;
constexpr glm::vec3 kOnItemScale{3.f, 1.f, 3.f};

}  // namespace

// Call this while the mask stands in its place: the later moves, off the screen and back, are all
// worked out from this position.
void Mask::SetStartPos() {
    _startPosition = transform().position();
}

void Mask::Init(std::shared_ptr<const easel::Texture> texture2D, std::int32_t maskCount) {
    // Nothing of the previous level may carry over: a peel in progress ends here, a move lands where it
    // was going (the shuffle then works on the places the masks were sent to).
    StopRoutine(_peelRoutine);
    _peelRoutine = {};
    _flashTween.Kill();
    _flashTween = {};
    KillMoves(true);
    KillCounterMove(true);

    if (_stackMask)
        _stackMask->Init(maskCount, texture2D);
    else
        easel::Debug::LogError(fmt::format("Mask '{}': カウンターがありません", gameObject().name()));
    breakAnim = false;
    // Has to be set before CheckStack at the end, which reads it to decide on the collider.
    _canTap = true;
    _maskCount = maskCount;
    // Moved only now, after the counter was given the same texture; the parameter is empty from
    // here on.
    _texture2D = std::move(texture2D);
    if (_maskNumber == 0) easel::Debug::LogError("番号未設定のマスクがあります");
    // Needs _texture2D, which it puts on the new area, and must come before ResetColor, which sets
    // a flag on that area.
    InstantiateMaskArea();
    if (_mask) {
        easel::Material& tape = _mask->material();
        tape.SetVector(kNormalPower, kNormalPowerValue);
        tape.SetInt(kUseSecondaryNormal, 1);
        tape.SetFloat(kMetallic, kTapeMetallic);
        tape.SetTexture(kMaskTexture, _texture2D);
    } else {
        easel::Debug::LogError(fmt::format("Mask '{}': テープのレンダラーがありません", gameObject().name()));
    }
    ResetColor();
    CheckStack();
}

// The parent tells the two kinds of old area apart. One still under the mask is destroyed; one
// that CompleteAnimation moved to the level is finished paint, so only the reference to it is
// dropped.
void Mask::InstantiateMaskArea() {
    // A paint area still under the mask was never completed: it would stay attached, invisible, for ever.
    if (_maskArea && _maskArea->transform().parent() == &transform())
        easel::Destroy(&_maskArea->gameObject());
    _maskArea.reset();
    playingCompleteAnimation = false;
    if (!_plane) {
        easel::Debug::LogError(
            fmt::format("Mask '{}': 塗り面のテンプレートがありません", gameObject().name()));
        return;
    }
    easel::SceneObject* clone = easel::Instantiate(*_plane, &transform(), false);
    if (!clone) return;
    auto* renderer = clone->GetComponent<easel::Renderer>();
    // An area that cannot show paint is removed again and _maskArea stays empty; the painting
    // methods then change the tape alone.
    if (!renderer) {
        easel::Debug::LogError(fmt::format("Mask '{}': 塗り面 '{}' にレンダラーがありません",
                                           gameObject().name(), _plane->path()));
        easel::Destroy(clone);
        return;
    }
    _maskArea = renderer;
    clone->transform().setLocalPosition(glm::vec3(0.f));
    clone->transform().setLocalScale(glm::vec3(kPaintAreaScale));
    easel::Material& area = renderer->material();
    area.SetFloat(kUpper, 0.f);
    area.SetVector(kNormalPower, kNormalPowerValue);
    area.SetInt(kUseSecondaryNormal, 0);
    area.SetFloat(kSmoothness, kAreaSmoothness);
    area.SetInt(kIsMask, 0);
    area.SetTexture(kMaskTexture, _texture2D);
}

void Mask::SetMaskPosition(float diff) {
    if (_backGroundSprite) _backGroundSprite->SetActive(false);
    KillMoves();
    transform().setPosition({_startPosition.x, kLiftHeight, _startPosition.z});
    if (_stackMask) {
        // The counter leaves with the masks that were not chosen.
        KillCounterMove();
        easel::Transform& counter = _stackMask->transform();
        // The counter would otherwise travel to the item as the mask's child. Keeping its world
        // position lets its own move start where it is seen.
        counter.SetParent(nullptr, true);
        _counterMoveTween =
            easel::tween::DOMove(counter, _startPosition + glm::vec3(0.f, 0.f, kOffScreenDz), kMoveDuration);
    }
    // Each further layer lies a little higher, so it is drawn above the earlier ones.
    _moveTween =
        easel::tween::DOMove(transform(), {0.f, kOnItemHeight + diff * kLayerStep, kOnItemZ}, kMoveDuration);
    _scaleTween = easel::tween::DOScale(transform(), kOnItemScale, kMoveDuration);
}

void Mask::SetPaintColorOnBoth(easel::Color color) {
    if (_mask) _mask->material().SetColor(kPaintColor, color);
    if (_maskArea) _maskArea->material().SetColor(kPaintColor, color);
}

void Mask::SetColor(easel::Color color) {
    SetPaintColorOnBoth(color);
}

// The range only grows: after 0.6 a call with 0.4 leaves it at 0.6, until ResetPaint or ResetColor
// puts it back to 0. The vibration comes with each call, also when nothing grows.
void Mask::UpdatePaintArea(float paint) {
    _paintRange = std::max(_paintRange, paint);
    Vibration::VibrateLight();
    if (_mask) _mask->material().SetFloat(kUpper, _paintRange);
    if (_maskArea) _maskArea->material().SetFloat(kUpper, _paintRange);
}

void Mask::ResetPaint() {
    if (_mask) _mask->material().SetFloat(kUpper, 0.f);
    if (_maskArea) _maskArea->material().SetFloat(kUpper, 0.f);
    _paintRange = 0.f;
}

// Unlike ResetPaint this leaves the area's painted range alone. During a peel _maskArea still
// refers to the finished area now under the level, and a 0 there would wipe its paint.
void Mask::ResetColor() {
    _paintRange = 0.f;
    if (_mask) _mask->material().SetFloat(kUpper, 0.f);
    if (_maskArea) _maskArea->material().SetInt(kCutOut, 1);
}

// The area changes parent before the peel starts, keeping its world position, so it stays on the
// item while the mask goes away. Returns null when there is no area; the peel runs even then.
easel::SceneObject* Mask::CompleteAnimation(Corvane::Level& level) {
    playingCompleteAnimation = true;
    easel::SceneObject* area = _maskArea ? &_maskArea->gameObject() : nullptr;
    if (area)
        area->transform().SetParent(&level.transform(), true);
    else
        easel::Debug::LogError(fmt::format("Mask '{}': 完成した塗り面がありません", gameObject().name()));
    StopRoutine(_peelRoutine);
    _peelRoutine = StartRoutine(CompAnim(easel::Ref<Corvane::Level>(&level)));
    return area;
}

easel::Routine Mask::CompAnim(easel::Ref<Corvane::Level> level) {
    // Spent at the start, so that CheckStack further down sees the reduced count and closes a mask
    // whose last use this was.
    if (_stackMask) _stackMask->ReduceMask();
    if (auto* animator = _mask ? _mask->GetComponent<easel::Animator>() : nullptr) {
        Sound::Play(Sound::Se::Peel01);
        animator->Play(kTurnOverState);
        co_await easel::WaitSeconds{kPeelWait};
        KillMoves();
        transform().setPosition(_startPosition + glm::vec3(0.f, 0.f, kParkedDz));
        // The tape is looked up afresh, since it may have gone during the wait.
        if (auto* after = _mask ? _mask->GetComponent<easel::Animator>() : nullptr) after->Play(kEmptyState);
    }
    // The level's last layer: the mask stays parked.
    if (breakAnim) co_return;
    // `level` is tested after each wait because the level can be destroyed meanwhile. breakAnim is
    // likewise read only after the peel wait, so it can still be set while the tape turns over.
    if (level) level->ResetMasks(this);
    ResetColor();
    ResetMask();
    // By now the finished area belongs to the level, so this makes the next one without destroying
    // it.
    InstantiateMaskArea();
    AttachCounter();
    CheckStack();
    co_await easel::WaitSeconds{kAfterPeelWait};
    if (level) level->OnCompleteProcess();
}

easel::Routine Mask::PlayFlashColor() {
    if (!_maskArea) {
        easel::Debug::LogError(fmt::format("Mask '{}': 光らせる塗り面がありません", gameObject().name()));
        co_return;
    }
    // A flash that starts while another runs returns to the first one's colour, not to its white.
    if (!_flashTween.IsPlaying()) _flashOrigin = _maskArea->material().GetColor(kPaintColor);
    _flashTween.Kill();
    _flashColor = _flashOrigin;
    // Both tweens work on _flashColor and not on the material, so they keep a value to continue
    // from even if the area is replaced.
    auto get = [this] { return _flashColor; };
    auto set = [this](easel::Color c) {
        _flashColor = c;
        SetPaintColorOnBoth(c);
    };
    const easel::Tween toWhite =
        easel::tween::To(get, set, easel::Color::white(), kFlashInDuration).SetTarget(this);
    // The stored handle marks which flash is current; the comparison after the wait relies on it.
    _flashTween = toWhite;
    co_await toWhite;
    if (_flashTween != toWhite) co_return;  // killed, or taken over by a newer flash
    const easel::Tween back = easel::tween::To(get, set, _flashOrigin, kFlashOutDuration).SetTarget(this);
    _flashTween = back;
    co_await back;
}

void Mask::ResetMask() {
    KillMoves();
    _moveTween = easel::tween::DOMove(transform(), _startPosition, kMoveDuration);
    // The background hidden by SetMaskPosition comes back only when the mask has regained its
    // size.
    _scaleTween = easel::tween::DOScale(transform(), glm::vec3(1.f), kMoveDuration).OnComplete([this] {
        if (_backGroundSprite) _backGroundSprite->SetActive(true);
    });
    AttachCounter();
}

// Sends the mask off the screen. The counter is not moved separately; while attached it goes along
// as a child.
void Mask::GoOff() {
    KillMoves();
    _moveTween =
        easel::tween::DOMove(transform(), _startPosition + glm::vec3(0.f, 0.f, kOffScreenDz), kMoveDuration);
    _scaleTween = easel::tween::DOScale(transform(), glm::vec3(1.f), kMoveDuration);
}

// A counter move still running would go on pulling the counter away after it is back under the
// mask, so it is killed first. Zero offset and unit scale then undo what the trip left behind.
void Mask::AttachCounter() {
    if (!_stackMask) return;
    KillCounterMove();
    easel::Transform& counter = _stackMask->transform();
    counter.SetParent(&transform(), false);
    counter.setLocalPosition(glm::vec3(0.f));
    counter.setLocalScale(glm::vec3(1.f));
}

// The wish is stored even when no uses are left, but the collider is touched only if some are, so
// a spent mask is not opened again. CheckStack applies the stored value later.
void Mask::SetCanTapCollider(bool b) {
    _canTap = b;
    if (GetStackCount() > 0 && _collider) _collider->setEnabled(b);
}

void Mask::CheckStack() {
    const bool usable = GetStackCount() > 0;
    // The end of a peel must not open a mask the tutorial keeps closed.
    if (auto* collider = GetComponent<easel::BoxCollider>()) collider->setEnabled(usable && _canTap);
    // The tape depends on the uses alone: a mask closed to taps stays visible.
    if (_mask) _mask->setEnabled(usable);
}

void Mask::ResetStacks() {
    if (_stackMask) _stackMask->RechargeAllMask();
}

void Mask::AddMask() {
    if (_stackMask) _stackMask->AddMask();
}

std::int32_t Mask::GetStackCount() const {
    // Without a counter (reported at Init) the mask stays usable.
    return _stackMask ? _stackMask->leftMaskCount() : StackMask::kUnlimited;
}

bool Mask::moving() const {
    return _moveTween.IsPlaying() || _scaleTween.IsPlaying() || _counterMoveTween.IsPlaying();
}

// With `complete` the mask jumps to the end of its move, as Init needs; without it the mask stays
// where it is and the next move starts from there.
void Mask::KillMoves(bool complete) {
    _moveTween.Kill(complete);
    _scaleTween.Kill(complete);
    _moveTween = {};
    _scaleTween = {};
}

void Mask::KillCounterMove(bool complete) {
    _counterMoveTween.Kill(complete);
    _counterMoveTween = {};
}

}  // namespace Corvane
