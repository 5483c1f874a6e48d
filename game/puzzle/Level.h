#pragma once
// Corvane::Level: the level play controller on the level object (next to the LevelBuilder). It is reused
// for every level: Init sets it up again from the record that SetLevelInfo gave it — builder, example,
// frame, the mask-and-roller set for the level's layer count and a fresh painting record.
//
// Play: a tap chooses a mask (it moves onto the item), a tap chooses a roller (it moves to the stroke's
// start), drags roll it along the stroke and reveal the paint up to the furthest point reached; releasing
// the pointer once the stroke has reached its end completes the layer: the tape peels, the painting record
// gains [mask number, roller number] and is judged against the example. When every layer is right the clear
// sequence runs and the framework's GameOver follows.
//
// Guards: `_painting` is set by a completed stroke and cleared when its peel ends; `_deleting` is set by a
// layer wipe and cleared when the wipe ends. Undo is refused while either is set; the hint and reset wait
// for both. A release completes a stroke only in state Paint with a mask and a roller chosen.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/framework/Level.h"
#include "game/puzzle/LevelInfo.h"

namespace easel {
class Camera;
class PointerEventData;
struct RaycastHit;
class SceneObject;
class Transform;
}  // namespace easel

namespace Corvane {

class CoreServices;
class LevelBuilder;
class Manager;
class Mask;
class MaskReward;
class MaskRollerManager;
class PaintRoller;

class Level : public Quenfold::Kestrum::Level {
public:
    enum class GameState : std::int32_t { SelectMask = 0, SelectPaintRoller = 1, Paint = 2 };
    enum class RollerDirection : std::int32_t { Up = 0, Down = 1, None = 2 };

    // Scene settings: [0] the stroke's start point, [1] its end point; one mask-and-roller set per layer
    // count (entry N - 1 serves levels with N layers).
    std::array<easel::Ref<easel::Transform>, 2> _maskUpperLowerPos;
    std::vector<easel::Ref<MaskRollerManager>> _maskRollerManager;

    // Use count meaning "unlimited".
    static constexpr std::int32_t kUnlimitedMaskCount = 99;
    // Roller step per drag event: slow for the first five events of a stroke (`_inertia` below 1), then fast.
    static constexpr float kSlowStepFactor = 0.005f;
    static constexpr float kFastStepFactor = 0.05f;
    static constexpr float kInertiaGain = 0.2f;
    // Coasting after the release: this step per frame, while `_inertia` falls by kInertiaLoss.
    static constexpr float kCoastStep = 0.01f;
    static constexpr float kInertiaLoss = 0.1f;
    // "Mouse Y" beyond these is a clear movement up or down.
    static constexpr float kDirectionThreshold = 0.5f;
    // The roller's height above the item while it rolls.
    static constexpr float kRollerY = 0.2f;
    static constexpr float kTapRayLength = 1000.f;
    static constexpr float kDragRayLength = 5000.f;
    // The clear sequence: frame out, then the hanger and the framework's GameOver, then the sound, the
    // particles and the masks leaving, then the level-end event.
    static constexpr float kClearFrameWait = 0.9f;
    static constexpr float kClearHangerWait = 0.6f;
    static constexpr float kClearCelebrationWait = 1.0f;
    // The wipe of an undone layer: "Upper" from 1 down by this step, one wait per step.
    static constexpr float kWipeStep = 0.05f;
    static constexpr float kWipeStepWait = 0.01f;
    // The hint hand: after a mask is named, and after a roller is named.
    static constexpr float kHintMaskWait = 0.4f;
    static constexpr float kHintRollerWait = 0.2f;
    // How far beyond a mask or roller (along z) the hand points.
    static constexpr glm::vec3 kHandOffset{0.f, 0.f, 0.5f};
    // "Mouse Y" sums to 1 over a third of the screen height; this scale makes that swipe roll a whole stroke
    // at the fast factor.
    static float StrokeAxisScale(float strokeLength) { return strokeLength / kFastStepFactor; }

    void Update() override;

    // Sets the level up for the record given by SetLevelInfo. Without a record (or with one without
    // layers) it logs an error and builds nothing.
    void Init(Manager* manager, CoreServices* core);
    void SetLevelInfo(std::shared_ptr<Corvane::LevelInfo> levelinfo);
    const std::shared_ptr<Corvane::LevelInfo>& LevelInfo() const { return _levelInfo; }
    const std::vector<std::shared_ptr<const easel::Texture>>& MaskTextures() const { return _maskTextures; }

    // Called by a mask's peel when it has ended: the other masks return to their places (unless the level is
    // cleared) and no mask is selected any more.
    void ResetMasks(Mask* mask);
    // Called by a mask's peel when it has ended: no peel is running any more.
    void OnCompleteProcess();
    // Dresses the item again in the selected skin (after the skin menu closed).
    void LevelUpdate();

    // Pointer events, forwarded by the framework from the main button.
    void OnMainButtonDown(easel::PointerEventData* pointer) override;
    void OnMainButtonBeginDrag(easel::PointerEventData* pointer) override;
    void OnMainButtonDrag(easel::PointerEventData* pointer) override;
    void OnMainButtonEndDrag(easel::PointerEventData* pointer) override;
    void OnMainButtonUp(easel::PointerEventData* pointer) override;

    void TryTapMask(easel::PointerEventData* pointer);
    void TapMask(Mask* mask);
    void TryTapMaskReward(easel::PointerEventData* pointer);
    void TryTapRoller(easel::PointerEventData* pointer);
    void TapRoller();
    // Moves the roller by `_movement` along the stroke and reveals the paint up to it.
    void Paint();
    void OnPaintComplete();

    // The judgement after a stroke: the record gains the stroke's entry, the count of right layers is taken,
    // a rise is praised, and a full count starts the clear sequence.
    void CheckGameOver();
    // The praise voice (under the fly-text types that have one).
    void PlaySE();
    easel::Routine PlayGameOver();

    // Undo one step: a stroke in progress, then the chosen mask, then (with the option undoPaint) the last
    // layer. Refused while a peel or a wipe runs and once the level is cleared.
    void OnClickUndo();
    // One use back for the mask of the last layer.
    void MaskAdd();
    easel::Routine UndoPaint();
    // Under use-limit rule 2: the undo button draws attention when no finish is left without undo.
    void SetUndoButtonState();
    // Back to the start: layers gone, counters full, count 0. Waits for a running peel or wipe.
    void OnClickReset();
    // The paid hint: the next right mask and roller are shown with the hand, the mask gets one use back.
    // Waits for a running peel or wipe; after the clear, or without a mask or roller for the next layer, it
    // logs and does nothing.
    void OnCompleteShowHintRewardAd();
    easel::Routine ShowHintHand(easel::Ref<Mask> mask, easel::Ref<PaintRoller> roller);
    // Only the next right mask and roller keep reacting to taps; returns them (null where missing).
    std::pair<Mask*, PaintRoller*> SetNextMaskAndRoller();
    // Stops a hint-hand routine that is still waiting to show the hand.
    void StopHintHand();
    // The number of the next layer to paint: with paint order the one after the right prefix; without, the
    // lowest-numbered layer not yet right.
    std::int32_t NextLayerNumber() const;

    // Read access for the game manager, the scene and tests.
    GameState gameState() const { return _gameState; }
    bool painting() const { return _painting; }
    bool gameOver() const { return _gameOver; }
    std::int32_t usedNum() const { return _usedNum; }
    std::int32_t steps() const { return _steps; }
    float setMaskCount() const { return _setMaskCount; }
    std::int32_t collectCount() const { return _collectCount; }
    bool deleting() const { return _deleting; }
    bool isHintMode() const { return _isHintMode; }
    bool paintComplete() const { return _paintComplete; }
    float inertia() const { return _inertia; }
    RollerDirection rollerDirection() const { return _rollerDirection; }
    Mask* selectedMask() const { return _selectedMask.get(); }
    PaintRoller* selectedRoller() const { return _selectedRoller.get(); }
    const std::vector<easel::Ref<easel::SceneObject>>& paintedAreaObjects() const {
        return _paintedAreaObjects;
    }
    const std::vector<std::vector<std::int32_t>>& selectedList() const { return _selectedList; }
    // The set in use (`_maskRollerManager[_usedNum]`), or null when there is none for this layer count.
    MaskRollerManager* CurrentSet() const;

protected:
    // CheckGameOver for the stroke's own mask and roller (a peel without animation has already let go of
    // `_selectedMask` when the check runs).
    void CheckGameOver(Mask* mask, PaintRoller* roller);
    // Whether the record with this entry added clears the level.
    bool WouldClear(std::int32_t maskNumber, std::int32_t rollerNumber) const;
    // Whether some layer not yet right has a mask without uses left.
    bool IsDeadEnd() const;
    bool Busy() const { return _painting || _deleting; }
    bool TutorialRuns() const;
    void GrantHint();
    void ResetNow();
    easel::Routine CoAfterBusy(bool hint);
    void StartHintHand(Mask* mask, PaintRoller* roller);
    bool RayHit(easel::PointerEventData* pointer, easel::Camera* camera, float length, int layerMask,
                easel::RaycastHit& hit) const;
    bool DragRayHits(easel::PointerEventData* pointer) const;

    std::shared_ptr<Corvane::LevelInfo> _levelInfo;
    easel::Ref<easel::Camera> _camera;
    easel::Ref<Mask> _selectedMask;
    easel::Ref<PaintRoller> _selectedRoller;
    easel::Ref<LevelBuilder> _builder;
    Manager* _manager = nullptr;
    std::vector<std::shared_ptr<const easel::Texture>> _maskTextures;
    std::vector<easel::Color> _rollerColors;
    easel::Color _TshirtColor = easel::Color::white();  // not used
    std::int32_t _usedNum = 0;
    std::int32_t _collectCount = 0;
    float _inertia = 0.f;
    float _movement = 0.f;
    float _setMaskCount = 1.f;
    bool _isDrag = false;
    bool _painting = false;
    bool _isConsiderPaintOrder = false;
    bool _paintComplete = false;
    bool _gameOver = false;
    std::vector<easel::Ref<easel::SceneObject>> _paintedAreaObjects;
    std::vector<std::vector<std::int32_t>> _selectedList;
    // When Init ran, on the engine's monotonic clock (the virtual clock in headless runs).
    double _startTime = 0.0;
    std::int32_t _steps = 0;
    RollerDirection _rollerDirection = RollerDirection::Up;
    GameState _gameState = GameState::SelectMask;
    bool _undoPaint = false;
    easel::Ref<MaskReward> _tapedMaskReward;
    bool _isHintMode = false;
    bool _deleting = false;

    easel::RoutineHandle _clearRoutine;
    easel::RoutineHandle _wipeRoutine;
    easel::RoutineHandle _hintHandRoutine;
    easel::RoutineHandle _pendingHint;
    easel::RoutineHandle _pendingReset;
};

}  // namespace Corvane
