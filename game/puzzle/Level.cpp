// Index of this file:
// [SECTION] Set-up and the frame
// [SECTION] Pointer input
// [SECTION] The judgement
// [SECTION] Undo, reset and hint

#include "game/puzzle/Level.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Awaitables.h"
#include "engine/ui/PointerEventData.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/core/Manager.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/Mask.h"
#include "game/puzzle/MaskReward.h"
#include "game/puzzle/MaskRollerManager.h"
#include "game/puzzle/PaintRoller.h"
#include "game/puzzle/PaintedOrderChecker.h"
#include "game/puzzle/StackMask.h"
#include "game/sound/Sound.h"

namespace Corvane {

// [SECTION] Set-up and the frame

namespace {

constexpr std::string_view kRewardOutOfState = "マスク選択状態ではないのにマスク補充が呼ばれている";
constexpr std::string_view kMouseY = "Mouse Y";

// Null while no CoreServices exists; callers then use their own defaults or do nothing.
RemoteConfig* Remote() {
    CoreServices* core = CoreServices::instance();
    return core ? &core->remoteConfig() : nullptr;
}

}  // namespace

// Only stores the record. Init reads it, so this has to be called first.
void Level::SetLevelInfo(std::shared_ptr<Corvane::LevelInfo> levelinfo) {
    _levelInfo = std::move(levelinfo);
}

// Picks the set by _usedNum, which Init sets to the layer count minus one: 3 layers use entry 2.
// The result is null when the index is out of range or the entry is empty, so callers check it.
MaskRollerManager* Level::CurrentSet() const {
    if (_usedNum < 0 || static_cast<std::size_t>(_usedNum) >= _maskRollerManager.size()) return nullptr;
    return _maskRollerManager[static_cast<std::size_t>(_usedNum)].get();
}

void Level::Init(Manager* manager, CoreServices* core) {
    // Nothing of the previous level may run on: its clear sequence, a wipe, a waiting hint, reset or hand.
    for (easel::RoutineHandle* handle :
         {&_clearRoutine, &_wipeRoutine, &_hintHandRoutine, &_pendingHint, &_pendingReset}) {
        StopRoutine(*handle);
        *handle = {};
    }
    // A wipe stopped halfway never reaches the line that lowers this flag, and UndoPaint refuses
    // to run while it is up.
    _deleting = false;
    _isHintMode = false;
    if (!_levelInfo || _levelInfo->maskTextures.empty()) {
        easel::Debug::LogError(
            _levelInfo
                ? fmt::format("Level.Init: level \"{}\" has no layers; nothing built", _levelInfo->Name)
                : std::string("Level.Init: no level record; nothing built"));
        return;
    }
    // Without services there are no remote settings: painted layers can be undone and the masks
    // are not limited.
    RemoteConfig* remote = core ? &core->remoteConfig() : nullptr;
    _undoPaint = remote ? remote->undoPaint() : true;

    _maskTextures = _levelInfo->maskTextures;
    _rollerColors = _levelInfo->rollerColors;
    _isConsiderPaintOrder = _levelInfo->IsConsiderOrder;

    _selectedMask = nullptr;
    _selectedRoller = nullptr;
    // Handed to SetMaskPosition for the next chosen mask. Each completed stroke adds 1 and an undo
    // does not take it back, so a mask chosen after a completed stroke gets a higher value than
    // the ones before it.
    _setMaskCount = 1.f;
    _collectCount = 0;
    _camera = easel::Camera::main();
    _gameState = GameState::SelectMask;
    _manager = manager;
    _paintComplete = false;
    _gameOver = false;
    _painting = false;
    _usedNum = static_cast<std::int32_t>(_maskTextures.size()) - 1;
    if (!CurrentSet())
        easel::Debug::LogError(
            fmt::format("Level.Init: no mask-and-roller set for {} layers (the scene has {})",
                        _maskTextures.size(), _maskRollerManager.size()));

    _builder = GetComponent<LevelBuilder>();
    if (_builder) {
        _builder->Init(core);
        _builder->SetUpExample();
        _builder->FrameFadeIn();
        _builder->SetGridSpeed(0.f);
    } else {
        easel::Debug::LogError("Level.Init: no LevelBuilder on the level object");
    }

    std::int32_t maskCount = kUnlimitedMaskCount;
    const std::int32_t limitType = remote ? remote->usageLimitType() : 0;
    // Only these two limit types use the record's number. A recorded 0 becomes 1; other values
    // pass unchanged.
    if (limitType == 1 || limitType == 2) {
        maskCount = _levelInfo->LimitMaskCount;
        if (maskCount == 0) {
            easel::Debug::Log("マスクの回数制限が0になっているので1にするよ");
            maskCount = 1;
        }
    }
    // Sets that this level does not use are initialised as well, with the same lists and limit.
    for (const auto& set : _maskRollerManager)
        if (set) set->Init(_maskTextures, _rollerColors, maskCount);

    // The previous level's layers.
    for (const auto& object : _paintedAreaObjects)
        if (object) easel::Destroy(object);
    _paintedAreaObjects.clear();
    _selectedList.clear();

    // A swipe over about a third of the screen rolls a whole stroke.
    if (_maskUpperLowerPos[0] && _maskUpperLowerPos[1]) {
        const float length =
            std::abs(_maskUpperLowerPos[1]->position().z - _maskUpperLowerPos[0]->position().z);
        // With both points at the same z the axis keeps its scale; Paint treats that case as no
        // progress.
        if (length > 0.f) easel::Input::SetAxisScale(kMouseY, StrokeAxisScale(length));
    } else {
        easel::Debug::LogError("Level.Init: the stroke's start or end point is missing");
    }

    // Both values feed the level-end event that PlayGameOver sends: the time since this point and
    // the number of completed strokes, undone ones included.
    _startTime = easel::Time::realtimeSinceStartupAsDouble();
    _steps = 0;
}

// Forgets the chosen mask too, so drags and releases have no effect until another mask is tapped.
void Level::ResetMasks(Mask* mask) {
    if (_gameOver) return;
    if (MaskRollerManager* set = CurrentSet()) set->ResetMask(mask);
    _selectedMask = nullptr;
}

void Level::OnCompleteProcess() {
    _painting = false;
    if (_manager) _manager->OnCompleteProcess();
}

void Level::LevelUpdate() {
    if (_builder) _builder->ChangeSkin();
}

// [SECTION] Pointer input

bool Level::RayHit(easel::PointerEventData* pointer, easel::Camera* camera, float length, int layerMask,
                   easel::RaycastHit& hit) const {
    // A missing pointer or camera counts as a miss and leaves `hit` untouched.
    if (!pointer || !camera) return false;
    const easel::Ray ray = camera->ScreenPointToRay(glm::vec3(pointer->position, 0.f));
    return easel::Physics::Raycast(ray, hit, length, layerMask);
}

// Uses the camera Init stored and every physics layer: any collider under the pointer within
// kDragRayLength counts, so a drag need not touch the roller itself.
bool Level::DragRayHits(easel::PointerEventData* pointer) const {
    easel::RaycastHit hit;
    return RayHit(pointer, _camera.get(), kDragRayLength, easel::LayerMask::kEverything, hit);
}

void Level::OnMainButtonDown(easel::PointerEventData* pointer) {
    _isDrag = true;
    switch (_gameState) {
        case GameState::SelectMask:
            TryTapMask(pointer);
            // Tried even when the mask tap above has just moved the state on, which is why
            // TryTapMaskReward looks at the state again.
            TryTapMaskReward(pointer);
            break;
        case GameState::SelectPaintRoller:
            TryTapRoller(pointer);
            break;
        case GameState::Paint:
            break;
    }
}

void Level::TryTapMask(easel::PointerEventData* pointer) {
    easel::RaycastHit hit;
    if (!RayHit(pointer, easel::Camera::main(), kTapRayLength, easel::LayerMask::GetMask({Mask::kLayerName}),
                hit))
        return;
    easel::SceneObject* object = hit.gameObject();
    Mask* mask = object ? object->GetComponent<Mask>() : nullptr;
    if (!mask) return;
    _selectedMask = mask;
    if (mask->playingCompleteAnimation) return;  // being peeled
    TapMask(mask);
}

void Level::TapMask(Mask* mask) {
    if (!mask) return;
    _gameState = GameState::SelectPaintRoller;
    mask->SetMaskPosition(_setMaskCount);
    if (_builder) _builder->FrameFadeIn();
    if (_manager) _manager->OnSelectMask();
    MaskRollerManager* set = CurrentSet();
    if (!set) return;
    if (!_isHintMode) {
        set->MaskExitScreen(mask);
        set->PaintRollerEnterScreen();
        return;
    }
    // The hint: the other masks are already gone; only the hinted roller stays on screen.
    set->PaintRollerEnterScreen();
    // The roller that stays is the one numbered like the layer due next: in order mode with
    // _collectCount at 1 that is roller 2.
    PaintRoller* roller = set->PaintRollerExitScreen(NextLayerNumber());
    StartHintHand(nullptr, roller);
}

void Level::TryTapMaskReward(easel::PointerEventData* pointer) {
    easel::RaycastHit hit;
    if (!RayHit(pointer, easel::Camera::main(), kTapRayLength,
                easel::LayerMask::GetMask({StackMask::kRewardLayerName}), hit))
        return;
    easel::SceneObject* object = hit.gameObject();
    MaskReward* reward = object ? object->GetComponent<MaskReward>() : nullptr;
    _tapedMaskReward = reward;
    if (_gameState != GameState::SelectMask) {
        easel::Debug::LogError(kRewardOutOfState);
        return;
    }
    if (!reward || !_manager) return;
    // The callback holds a Ref because it may run later, when the offer has already been
    // destroyed; then nothing is called.
    _manager->OnClickMaskRewardButton([offer = easel::Ref<MaskReward>(reward)] {
        if (offer) offer->OnCompleteShowAd();
    });
}

void Level::TryTapRoller(easel::PointerEventData* pointer) {
    easel::RaycastHit hit;
    if (!RayHit(pointer, easel::Camera::main(), kTapRayLength,
                easel::LayerMask::GetMask({PaintRoller::kLayerName}), hit))
        return;
    easel::SceneObject* object = hit.gameObject();
    PaintRoller* roller = object ? object->GetComponent<PaintRoller>() : nullptr;
    if (!roller) return;
    _selectedRoller = roller;
    TapRoller();
}

void Level::TapRoller() {
    // A repeated call during a stroke is ignored; otherwise OnPicked would run again with the
    // start point in the middle of the stroke.
    if (_gameState == GameState::Paint) return;
    if (!_selectedRoller || !_selectedMask) {
        easel::Debug::LogError("Level.TapRoller: no mask or roller chosen");
        return;
    }
    _gameState = GameState::Paint;
    _selectedRoller->OnPicked(_maskUpperLowerPos[0].get());
    // The mask takes the colour of the chosen roller, right or wrong. The judgement later compares
    // mask and roller numbers, not colours.
    _selectedMask->SetColor(_selectedRoller->GetColor());
    if (MaskRollerManager* set = CurrentSet()) set->PaintRollerExitScreen(_selectedRoller.get());
    if (_manager) _manager->OnSelectPaintRoller();
}

void Level::OnMainButtonBeginDrag(easel::PointerEventData* pointer) {
    if (!_selectedRoller || !_selectedMask) return;
    if (DragRayHits(pointer)) Sound::PlayLoop(Sound::Se::Paint01);
}

// _inertia sets the speed and stores the coasting. While it is below 1, each drag event uses the
// slow factor and adds kInertiaGain; from 1 on the fast factor applies. Update spends the store
// once the pointer is up.
void Level::OnMainButtonDrag(easel::PointerEventData* pointer) {
    if (!_selectedRoller || !_selectedMask) return;
    float factor = kFastStepFactor;
    if (_inertia < 1.f) {
        factor = kSlowStepFactor;
        _inertia += kInertiaGain;
    }
    const float axis = easel::Input::GetAxis(kMouseY);
    if (DragRayHits(pointer)) {
        _movement = factor * axis;
        Paint();
    }
    // The last direction outlives the drag and steers the coasting in Update. An axis value within
    // the threshold on either side of zero clears it, so a stroke that ends at rest does not roll
    // on.
    if (axis < -kDirectionThreshold)
        _rollerDirection = RollerDirection::Down;
    else if (axis > kDirectionThreshold)
        _rollerDirection = RollerDirection::Up;
    else
        _rollerDirection = RollerDirection::None;
}

// Lets the roller coast after the pointer is lifted: each frame moves it by one kCoastStep and
// costs kInertiaLoss until _inertia is used up. The value written to _movement during a drag does
// no harm to the drag, since OnMainButtonDrag sets its own before it calls Paint.
void Level::Update() {
    if (_gameState != GameState::Paint) return;
    if (_rollerDirection == RollerDirection::Up) _movement = kCoastStep;
    if (_rollerDirection == RollerDirection::Down) _movement = -kCoastStep;
    if (_inertia > 0.f && _rollerDirection != RollerDirection::None && !_isDrag) {
        Paint();
        _inertia -= kInertiaLoss;
    }
}

// Moves the roller by _movement and passes the new progress to mask and roller. Both the drag and
// the coasting come through here, so _movement must be set before the call.
void Level::Paint() {
    if (!_selectedRoller || !_selectedMask || !_maskUpperLowerPos[0] || !_maskUpperLowerPos[1]) return;
    const float z0 = _maskUpperLowerPos[0]->position().z;
    const float z1 = _maskUpperLowerPos[1]->position().z;
    float z = _selectedRoller->transform().position().z + _movement;
    // Entry 0 is the start and must have the smaller z. However large the step, the roller stays
    // between the two points.
    if (z < z0)
        z = z0;
    else if (z > z1)
        z = z1;
    _selectedRoller->transform().setPosition({0.f, kRollerY, z});
    // The share of the stroke already rolled: from z0 = -2 to z1 = 2, a roller at z = 1 gives 3 /
    // 4 = 0.75. Points at the same z give 0 instead of a division by zero, so such a stroke never
    // completes.
    const float t = z0 == z1 ? 0.f : std::clamp((z - z0) / (z1 - z0), 0.f, 1.f);
    _selectedMask->UpdatePaintArea(t);
    _selectedRoller->UVScroll(t);
    // Reaching the end only raises the flag; OnMainButtonUp completes the stroke. A roller that
    // coasts to the end therefore waits for the next lift, and rolling back does not lower the
    // flag.
    if (t >= 1.f) _paintComplete = true;
}

void Level::OnMainButtonEndDrag(easel::PointerEventData* /*pointer*/) {
    Sound::Stop(Sound::Se::Paint01);
}

void Level::OnMainButtonUp(easel::PointerEventData* pointer) {
    // A flag left over from a stroke that was undone, or from before the clear, completes nothing; nor does a
    // canceled touch (the roller stays rolled: the next real lift completes the stroke).
    const bool canceled = pointer && pointer->canceled;
    if (!canceled && _paintComplete && _gameState == GameState::Paint && _selectedMask && _selectedRoller)
        OnPaintComplete();
    _isDrag = false;
}

// Turns a finished stroke into a judged layer: the state returns to SelectMask, the mask peels and
// leaves its painted object, and CheckGameOver records the pair. _paintedAreaObjects and
// _selectedList each grow by one here; UndoPaint pops both after checking only the first, so they
// must stay equally long.
void Level::OnPaintComplete() {
    Mask* mask = _selectedMask.get();
    PaintRoller* roller = _selectedRoller.get();
    // Raised before the peel starts, because a peel that ends at once could report its end from
    // inside CompleteAnimation, and OnCompleteProcess lowers the flag.
    _painting = true;
    // The next stroke starts slowly instead of with this one's leftover speed.
    _inertia = 0.f;
    _paintComplete = false;
    _gameState = GameState::SelectMask;

    MaskRollerManager* set = CurrentSet();
    roller->GoOff();
    if (set) set->EnableTapAll();
    if (_manager) _manager->HideHintHand();
    Sound::Stop(Sound::Se::Paint01);

    // The peel must know before it starts whether this is the last layer: a tape without an animation
    // finishes its peel inside CompleteAnimation.
    if (WouldClear(mask->GetMaskNum(), roller->GetRollerNum())) mask->breakAnim = true;
    _paintedAreaObjects.emplace_back(mask->CompleteAnimation(*this));
    if (_manager) _manager->SetUndoButton(true);
    if (_isHintMode) {
        _isHintMode = false;
        if (_manager) _manager->SetHintButton(true);
    }
    _setMaskCount += 1.f;
    CheckGameOver(mask, roller);
    _steps += 1;
    // The tutorial's pair stays the only one that reacts, also while the peel ends.
    if (TutorialRuns() && !_gameOver) SetNextMaskAndRoller();
}

bool Level::TutorialRuns() const {
    return _manager && _manager->isTutorialLevel();
}

// [SECTION] The judgement

bool Level::WouldClear(std::int32_t maskNumber, std::int32_t rollerNumber) const {
    auto record = _selectedList;
    record.push_back({maskNumber, rollerNumber});
    return PaintedOrderChecker::GetCollectCount(record, _isConsiderPaintOrder) ==
           static_cast<std::int32_t>(_maskTextures.size());
}

void Level::CheckGameOver() {
    CheckGameOver(_selectedMask.get(), _selectedRoller.get());
}

void Level::CheckGameOver(Mask* mask, PaintRoller* roller) {
    // A missing mask or roller is recorded as 0, which matches no layer, since layers count from
    // 1.
    _selectedList.push_back({mask ? mask->GetMaskNum() : 0, roller ? roller->GetRollerNum() : 0});
    const std::int32_t progress = PaintedOrderChecker::GetCollectCount(_selectedList, _isConsiderPaintOrder);
    if (_manager) _manager->SetProgress(progress);
    // Only a rise is celebrated: going from 1 to 2 brings text, edge effect, sound and flash,
    // while an equal or lower count just updates the gauge.
    if (progress > _collectCount) {
        if (_manager) {
            _manager->PlayFlyText();
            _manager->PlayEdgeEffect();
        }
        PlaySE();
        if (mask) StartRoutine(mask->PlayFlashColor());
    }
    _collectCount = progress;
    if (progress == static_cast<std::int32_t>(_maskTextures.size())) {
        if (mask) mask->breakAnim = true;
        // From here on undo, reset and hint are refused. The handle is kept so that Init can stop
        // the sequence when another level begins.
        _gameOver = true;
        _clearRoutine = StartRoutine(PlayGameOver());
    }
    SetUndoButtonState();
    _selectedRoller = nullptr;
}

void Level::PlaySE() {
    const RemoteConfig* remote = Remote();
    const std::int32_t type = remote ? remote->flyTextType() : 0;
    // Silent for these two types, and also without remote settings, because the type then defaults
    // to 0.
    if (type == 0 || type == 2) return;
    const int r = easel::Random::Range(0, 13);
    // The random number is an offset from Se::Ok, so the sounds to choose from must follow it in
    // the enum without gaps.
    Sound::Play(static_cast<Sound::Se>(static_cast<int>(Sound::Se::Ok) + r));
}

// Plays the clear in timed steps: the frame fades, then builder and manager are told, then sound
// and particles follow, and the level-end event goes out last. If Init stops the routine during a
// wait, the remaining steps, the event among them, do not happen.
easel::Routine Level::PlayGameOver() {
    if (_builder) _builder->FrameFadeOut();
    co_await easel::WaitSeconds{kClearFrameWait};
    if (_builder) _builder->GameOver();
    if (_manager) _manager->GameOver();
    co_await easel::WaitSeconds{kClearHangerWait};
    Sound::Play(Sound::Se::LevelComplete);
    if (_manager) _manager->PlayParticle();
    if (MaskRollerManager* set = CurrentSet()) set->GameOver();
    co_await easel::WaitSeconds{kClearCelebrationWait};
    // Measured from Init to this point, so the three waits above are included.
    const auto seconds = static_cast<float>(easel::Time::realtimeSinceStartupAsDouble() - _startTime);
    if (_manager) _manager->SendFirebaseLevelEndEvent(seconds, _steps);
}

// [SECTION] Undo, reset and hint

void Level::OnClickUndo() {
    if (Busy() || _gameOver) return;
    MaskRollerManager* set = CurrentSet();
    switch (_gameState) {
        case GameState::Paint:
            if (set) set->PaintRollerEnterScreen();
            if (_selectedMask) _selectedMask->ResetPaint();
            _gameState = GameState::SelectPaintRoller;
            _selectedRoller = nullptr;
            _paintComplete = false;  // the undone stroke's end must not complete the next release
            break;
        case GameState::SelectPaintRoller:
            if (set) {
                set->ResetMask(nullptr);
                set->ResetPaintRoller();
            }
            _gameState = GameState::SelectMask;
            break;
        case GameState::SelectMask:
            if (!_undoPaint) return;
            // Must come before UndoPaint, which pops the record entry that MaskAdd reads. With
            // nothing painted both do nothing.
            MaskAdd();
            SetUndoButtonState();
            _wipeRoutine = StartRoutine(UndoPaint());
            break;
    }
}

void Level::MaskAdd() {
    if (_selectedList.empty()) return;
    if (MaskRollerManager* set = CurrentSet())
        set->MaskAdd(PaintedOrderChecker::MaskNumber(_selectedList.back()));
}

easel::Routine Level::UndoPaint() {
    if (_paintedAreaObjects.empty() || _deleting) co_return;
    _deleting = true;
    // The layer leaves the list at once but is wiped over many waits. The Ref shows if it is
    // destroyed meanwhile; the material pointer is used only while the layer still exists.
    const easel::Ref<easel::SceneObject> layer = _paintedAreaObjects.back();
    easel::Renderer* renderer = layer ? layer->GetComponent<easel::Renderer>() : nullptr;
    easel::Material* material = renderer ? &renderer->material() : nullptr;
    // Layer and record entry go before the first wait, so the gauge and the count are right while
    // the wipe is still running.
    _paintedAreaObjects.pop_back();
    _selectedList.pop_back();

    const std::int32_t progress = PaintedOrderChecker::GetCollectCount(_selectedList, _isConsiderPaintOrder);
    if (_manager) _manager->SetProgress(progress);
    _collectCount = progress;
    // Undoing a stroke that spoilt a layer lifts the count: the dead-end look follows the new count.
    SetUndoButtonState();
    // With a step of 0.25 the values written would be 1, 0.75, 0.5 and 0.25; at 0 the loop ends
    // and the layer is destroyed instead.
    float v = 1.f;
    do {
        if (layer && material) material->SetFloat(Mask::kUpper, v);
        v -= kWipeStep;
        co_await easel::WaitSeconds{kWipeStepWait};
    } while (v > 0.f);
    if (layer) easel::Destroy(layer.get());
    _deleting = false;
}

// In paint order the set decides from the count alone. Otherwise one used-up mask whose layer is
// not right is enough: with pairs (1,1) and (2,3) visible and no mask 2 left, the result is true.
bool Level::IsDeadEnd() const {
    const MaskRollerManager* set = CurrentSet();
    if (!set) return false;
    if (_isConsiderPaintOrder) return set->IsCheckMate(_collectCount);
    // Without order only the layers not yet right matter.
    auto record = _selectedList;
    // UpdateList works on the copy, so asking this question cannot change the real record.
    const auto visible = PaintedOrderChecker::UpdateList(record, false);
    for (const auto& mask : set->_masks) {
        // A mask that is still in stock can be painted again, so it is no dead end.
        if (!mask || mask->GetStackCount() != 0) continue;
        const std::int32_t k = mask->GetMaskNum();
        const bool right = std::any_of(visible.begin(), visible.end(), [k](const auto& entry) {
            return PaintedOrderChecker::MaskNumber(entry) == k &&
                   PaintedOrderChecker::RollerNumber(entry) == k;
        });
        if (!right) return true;
    }
    return false;
}

void Level::SetUndoButtonState() {
    const RemoteConfig* remote = Remote();
    // Only limit type 2 drives the look of the undo button; with other types it is left alone.
    if (!remote || remote->usageLimitType() != 2 || !_manager) return;
    if (IsDeadEnd())
        _manager->UndoButtonAttention();
    else
        _manager->UndoButtonDefault();
}

// Layers count from 1. In paint order the next one follows the count; otherwise it is the lowest k
// without a visible pair of mask k and roller k, so (1,1) and (3,3) give 2. When all are right the
// result is one past the last layer, and callers must cope with finding nothing for it.
std::int32_t Level::NextLayerNumber() const {
    if (_isConsiderPaintOrder) return _collectCount + 1;
    auto record = _selectedList;
    const auto visible = PaintedOrderChecker::UpdateList(record, false);
    const auto layers = static_cast<std::int32_t>(_maskTextures.size());
    for (std::int32_t k = 1; k <= layers; ++k) {
        const bool right = std::any_of(visible.begin(), visible.end(), [k](const auto& entry) {
            return PaintedOrderChecker::MaskNumber(entry) == k &&
                   PaintedOrderChecker::RollerNumber(entry) == k;
        });
        if (!right) return k;
    }
    return layers + 1;
}

// Runs a click that came while the level was busy. The handle is cleared before the action, so
// later clicks can wait again.
easel::Routine Level::CoAfterBusy(bool hint) {
    auto busy = [this] { return Busy(); };
    co_await easel::WaitWhile{busy};
    if (hint) {
        _pendingHint = {};
        GrantHint();
    } else {
        _pendingReset = {};
        ResetNow();
    }
}

void Level::OnClickReset() {
    if (_gameOver) {
        easel::Debug::LogWarning("Level.OnClickReset: the level is cleared; nothing to reset");
        return;
    }
    if (Busy()) {
        // While one reset is waiting, further clicks are dropped, so several clicks lead to one
        // reset.
        if (!_pendingReset) _pendingReset = StartRoutine(CoAfterBusy(false));
        return;
    }
    ResetNow();
}

void Level::ResetNow() {
    // Asked again here because a waiting reset can arrive after the level was cleared.
    if (_gameOver) return;
    // The number of undo steps depends on the state: one step too many would start wiping a
    // painted layer from SelectMask.
    if (_gameState == GameState::Paint) {
        OnClickUndo();
        OnClickUndo();
    } else if (_gameState == GameState::SelectPaintRoller) {
        OnClickUndo();
    }
    if (MaskRollerManager* set = CurrentSet()) set->ResetMaskStacks();
    // The layers vanish at once, without the gradual wipe of a single undo.
    for (const auto& object : _paintedAreaObjects)
        if (object) easel::Destroy(object.get());
    _paintedAreaObjects.clear();
    _selectedList.clear();
    // The item is empty again: so are the count and the gauge.
    _collectCount = 0;
    if (_manager) _manager->SetProgress(0);
    SetUndoButtonState();
}

void Level::OnCompleteShowHintRewardAd() {
    if (_gameOver) {
        easel::Debug::LogWarning("Level.OnCompleteShowHintRewardAd: the level is cleared; no hint");
        return;
    }
    if (Busy()) {
        if (!_pendingHint) _pendingHint = StartRoutine(CoAfterBusy(true));
        return;
    }
    GrantHint();
}

void Level::GrantHint() {
    if (_gameOver) {
        easel::Debug::LogWarning("Level.OnCompleteShowHintRewardAd: the level is cleared; no hint");
        return;
    }
    const std::int32_t n = NextLayerNumber();
    MaskRollerManager* set = CurrentSet();
    // Both halves of the pair are looked up before anything changes, so a hint that cannot be
    // given leaves the current stroke alone.
    bool hasMask = false, hasRoller = false;
    if (set) {
        for (const auto& mask : set->_masks) hasMask = hasMask || (mask && mask->GetMaskNum() == n);
        for (const auto& roller : set->_paintRollers)
            hasRoller = hasRoller || (roller && roller->GetRollerNum() == n);
    }
    // Without a set both flags stay false, so after this check `set` is not null.
    if (!hasMask || !hasRoller) {
        easel::Debug::LogError(
            fmt::format("Level.OnCompleteShowHintRewardAd: no mask or roller numbered {}", n));
        // The buttons the hint hid come back.
        if (_manager) {
            _manager->SetHintButton(true);
            _manager->SetUndoButton(true);
        }
        return;
    }
    // TapMask reads this to keep just the hinted roller, and OnPaintComplete lowers it when the
    // stroke is done.
    _isHintMode = true;
    _paintComplete = false;
    if (_gameState == GameState::Paint) {
        OnClickUndo();
        OnClickUndo();
    } else if (_gameState == GameState::SelectPaintRoller) {
        OnClickUndo();
    }
    Mask* mask = set->MaskExitScreen(n);
    if (mask) set->MaskAdd(mask->GetMaskNum());
    // The first half of the hint points at the mask; TapMask starts the hand again for the roller.
    StartHintHand(mask, nullptr);
}

// Stops the earlier hand first, so a hand still waiting for the mask cannot appear after the
// roller's turn has come.
void Level::StartHintHand(Mask* mask, PaintRoller* roller) {
    StopHintHand();
    _hintHandRoutine = StartRoutine(ShowHintHand(easel::Ref<Mask>(mask), easel::Ref<PaintRoller>(roller)));
}

void Level::StopHintHand() {
    StopRoutine(_hintHandRoutine);
    _hintHandRoutine = {};
}

// Callers pass a mask or a roller and leave the other null, so at most one branch runs. The Refs
// are taken by value and live in the routine across its waits; each is tested again afterwards
// because its object may be gone by then.
easel::Routine Level::ShowHintHand(easel::Ref<Mask> mask, easel::Ref<PaintRoller> roller) {
    if (mask) {
        co_await easel::WaitSeconds{kHintMaskWait};
        if (mask && _manager) _manager->ShowTapHintHand(mask->transform().position() + kHandOffset);
    }
    if (roller) {
        co_await easel::WaitSeconds{kHintRollerWait};
        // The rollers are still coming in: point where the roller comes to rest.
        auto coming = [&roller] { return roller && roller->moving(); };
        co_await easel::WaitWhile{coming};
        if (roller && _manager) _manager->ShowTapHintHand(roller->transform().position() + kHandOffset);
    }
}

// Has the set single out the mask and roller of the layer due next. Either half of the result can
// be null; that is logged, except when there is no set at all.
std::pair<Mask*, PaintRoller*> Level::SetNextMaskAndRoller() {
    MaskRollerManager* set = CurrentSet();
    if (!set) return {nullptr, nullptr};
    const std::int32_t n = NextLayerNumber();
    Mask* mask = set->MaskDisable(n);
    PaintRoller* roller = set->PaintRollerDisable(n);
    if (!mask || !roller)
        easel::Debug::LogError(fmt::format("Level.SetNextMaskAndRoller: no mask or roller numbered {}", n));
    return {mask, roller};
}

}  // namespace Corvane
