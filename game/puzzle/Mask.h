#pragma once
// Mask: one strip of masking tape offered for one paint layer. The tape (`_mask`) carries the layer's shape
// and takes paint while the roller passes; the paint area (a clone of the `_plane` template) shows the paint
// that reaches the item. Completing a layer leaves the paint area on the level as that layer, peels the tape
// and gives the mask a fresh paint area for a later use. The counter (`_stackMask`) limits how often the
// mask may be used in a level.
//
// Every move (back to the place, off screen, onto the item, the peel's jumps) first kills the mask's own
// running moves, so two commands never fight over its position.
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"

namespace easel {
class BoxCollider;
class Renderer;
class SceneObject;
}  // namespace easel

namespace Corvane {

class Level;
class StackMask;

class Mask : public easel::Component {
public:
    // Paint-shader property names shared by the tape, the paint areas and the example picture.
    static constexpr std::string_view kPaintColor = "PaintColor";
    static constexpr std::string_view kMaskTexture = "MaskTexture";
    static constexpr std::string_view kUpper = "Upper";
    static constexpr std::string_view kIsMask = "IsMask";
    static constexpr std::string_view kCutOut = "CutOut";
    static constexpr std::string_view kNormalPower = "NormalPower";
    static constexpr std::string_view kUseSecondaryNormal = "UseSecondaryNormal";
    static constexpr std::string_view kMetallic = "Metallic";
    static constexpr std::string_view kSmoothness = "Smoothness";
    // The tape's animator states.
    static constexpr std::string_view kTurnOverState = "TurnOver";
    static constexpr std::string_view kEmptyState = "Empty";
    // The physics layer of the tap collider.
    static constexpr std::string_view kLayerName = "Mask";

    static constexpr float kMoveDuration = 0.3f;
    static constexpr float kFlashInDuration = 0.1f;
    static constexpr float kFlashOutDuration = 0.3f;
    static constexpr float kPeelWait = 0.8f;
    static constexpr float kAfterPeelWait = 0.6f;
    static constexpr float kPaintAreaScale = 0.15f;

    // Scene settings.
    std::int32_t _maskNumber = 0;       // 1 for the first layer, 2 for the second …; 0 means not set
    easel::Ref<easel::Renderer> _mask;  // the tape; its object may carry an Animator
    std::shared_ptr<const easel::Template> _plane;  // the paint area; its root carries a Renderer
    easel::Ref<StackMask> _stackMask;
    easel::Ref<easel::BoxCollider> _collider;          // the tap target, in the layer "Mask"
    easel::Ref<easel::SceneObject> _backGroundSprite;  // shown while the mask rests in its place

    // The mask is being peeled: taps on it are ignored.
    bool playingCompleteAnimation = false;
    // The level's last layer was just completed with this mask: the peel ends without returning it.
    bool breakAnim = false;

    void SetStartPos();
    // Prepares the mask for a level: counter, texture, a fresh paint area, the tape's look, taps.
    void Init(std::shared_ptr<const easel::Texture> texture2D, std::int32_t maskCount);
    // A new paint area (clone of `_plane`) under the mask; a previous one still attached (never completed)
    // is destroyed.
    void InstantiateMaskArea();
    // Moves the mask from its place onto the item; diff = 1 + the layers completed so far.
    void SetMaskPosition(float diff);
    void SetColor(easel::Color color);
    // Advances the painted fraction; it never recedes.
    void UpdatePaintArea(float paint);
    void ResetPaint();
    void ResetColor();
    // Ends the layer: the paint area goes to the level and the peel starts. Returns the paint area's object
    // (null when there is none).
    easel::SceneObject* CompleteAnimation(Corvane::Level& level);
    easel::Routine CompAnim(easel::Ref<Corvane::Level> level);
    // Flashes the fresh layer to white and back.
    easel::Routine PlayFlashColor();
    void ResetMask();
    void GoOff();
    // Only while uses are left. A mask switched off here stays off through CheckStack until switched on.
    void SetCanTapCollider(bool b);
    // No uses left (or taps switched off): collider off; tape hidden without uses; otherwise both on.
    void CheckStack();
    void ResetStacks();
    void AddMask();
    void breakAnimation() { breakAnim = true; }
    std::int32_t GetMaskNum() const { return _maskNumber; }
    std::int32_t GetStackCount() const;

    // Read access for the level, the scene and tests.
    easel::Renderer* maskArea() const { return _maskArea.get(); }
    const std::shared_ptr<const easel::Texture>& texture2D() const { return _texture2D; }
    glm::vec3 startPosition() const { return _startPosition; }
    float paintRange() const { return _paintRange; }
    std::int32_t maskCount() const { return _maskCount; }
    // A move of the mask (or of its counter) is running.
    bool moving() const;

private:
    // Kills the running moves of the mask; with `complete` they jump to their ends first.
    void KillMoves(bool complete = false);
    void KillCounterMove(bool complete = false);
    void AttachCounter();
    void SetPaintColorOnBoth(easel::Color color);

    std::shared_ptr<const easel::Texture> _texture2D;
    easel::Ref<easel::Renderer> _maskArea;
    glm::vec3 _startPosition{0.f};
    std::int32_t _maskCount = 0;
    float _paintRange = 0.f;
    bool _canTap = true;

    easel::Tween _moveTween;
    easel::Tween _scaleTween;
    easel::Tween _counterMoveTween;
    easel::Tween _flashTween;
    easel::Color _flashOrigin = easel::Color::white();
    easel::Color _flashColor = easel::Color::white();
    easel::RoutineHandle _peelRoutine;
};

}  // namespace Corvane
