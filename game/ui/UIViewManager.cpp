/*
 * Drives the level screen: button bindings, captions, the progress gauge, the end-of-level fades
 * and the zoom of the example picture. AwakefromManager comes first, since it wires the buttons
 * and looks up the transform and canvas groups that later calls work on. Prepare then makes
 * everything opaque for a level, and GameOver fades it out and hides the buttons. Scene references
 * are checked before use, so a screen lacking some of them still works with the rest.
 */
#include "game/ui/UIViewManager.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"

namespace Corvane::UI {
namespace {

namespace tw = easel::tween;

// Without core services the gauge is shown.
bool GaugeOption() {
    CoreServices* core = CoreServices::instance();
    return core ? core->remoteConfig().ProgressGauge() : true;
}

}  // namespace

// Keeps the listener's id with its button, so that AwakefromManager can take off exactly what was
// added here. An empty action is not bound.
void UIViewManager::Bind(const easel::Ref<easel::Button>& button, std::function<void()> action) {
    if (!button || !action) return;
    _bindings.push_back({button, button->onClick.AddListener(std::move(action))});
}

void UIViewManager::AwakefromManager(std::function<void()> onClickHint, std::function<void()> onClickUndo,
                                     std::function<void()> onClickMenu) {
    // Takes off the listeners of an earlier call; otherwise a second call would make one click run
    // its action twice.
    for (const Binding& b : _bindings)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    _bindings.clear();
    if (_closeExampleButton) _closeExampleButton->gameObject().SetActive(false);
    // The buttons may outlive this view, so the callbacks hold a checked reference instead of
    // `this`.
    const easel::Ref<UIViewManager> self(this);
    Bind(_closeExampleButton, [self] {
        if (self) self->onClickCloseExampleButton();
    });
    Bind(_exampleImageButton, [self] {
        if (self) self->OnClickImage();
    });
    Bind(_undoButton, std::move(onClickUndo));
    Bind(_hintButton, std::move(onClickHint));
    Bind(_menuButton, std::move(onClickMenu));
    _exampleImageTransform =
        _exampleImageButton ? _exampleImageButton->gameObject().rectTransform() : nullptr;
    _exampleCanvasGroup =
        _exampleImageButton ? _exampleImageButton->gameObject().GetComponent<easel::CanvasGroup>() : nullptr;
    _levelTextCanvasGroup =
        _levelText ? _levelText->gameObject().GetComponent<easel::CanvasGroup>() : nullptr;
    SetLevelTextPosition();
}

void UIViewManager::SetLevelTextPosition() {
    // Narrower screens keep the layout of the scene.
    if (easel::Screen::width() < kWideScreenWidth) return;
    easel::Debug::Log("十分な端末幅があるので対応UIを真ん中に寄せます");
    if (!_moverableUI) return;
    easel::RectTransform* gauge =
        _progressGaugeCanvas ? _progressGaugeCanvas->gameObject().rectTransform() : nullptr;
    for (easel::RectTransform* rect : {_levelText.get(), gauge}) {
        if (!rect) continue;
        // Done before the move, because the local x of 0 is meant relative to the new parent. Only
        // x is centred; y stays as the re-parenting left it.
        easel::RectTransformUtility::SetParentKeepScreenPlacement(*rect, _moverableUI.get());
        tw::DOLocalMoveX(rect, 0.f, 0.f);
    }
}

void UIViewManager::Init(std::int32_t split) {
    if (_undoMenuButton) _undoMenuButton->ToDefault();
    if (!_progressGauge) return;
    // Read at each call, so a changed setting takes effect at the next Init.
    if (GaugeOption()) {
        _progressGauge->gameObject().SetActive(true);
        _progressGauge->Init(split);
    } else {
        _progressGauge->gameObject().SetActive(false);
    }
}

void UIViewManager::KillFades() {
    for (const auto& t : _fades) t.Kill();
    _fades.clear();
}

void UIViewManager::Prepare(std::int32_t levelindex) {
    // Must come before the alphas are set: a fade left from GameOver would go on pulling them down
    // to 0.
    KillFades();
    if (_exampleImage) _exampleImage->setAlpha(1.f);
    if (_exampleCanvasGroup) _exampleCanvasGroup->setAlpha(1.f);
    if (_levelTextCanvasGroup) _levelTextCanvasGroup->setAlpha(1.f);
    if (_progressGaugeCanvas) _progressGaugeCanvas->setAlpha(1.f);
    // The largest index a save can hold has no next number: the caption stops at the largest.
    const std::int32_t shown =
        levelindex < std::numeric_limits<std::int32_t>::max() ? levelindex + 1 : levelindex;
    // Index 0 reads "Level 1", while 2147483647 is shown as it is, since adding 1 would overflow.
    const std::string caption = fmt::format("Level {}", shown);
    for (const auto& text : _levelTexts)
        if (text) text->setText(caption);
}

void UIViewManager::GameOver() {
    // Drops the earlier fades first, so that no two of them work on the same target after a
    // repeated call.
    KillFades();
    if (_exampleImage) _fades.push_back(tw::DOFade(_exampleImage, 0.f, kFadeDuration));
    if (_exampleCanvasGroup) _fades.push_back(tw::DOFade(_exampleCanvasGroup, 0.f, kFadeDuration));
    if (_levelTextCanvasGroup) _fades.push_back(tw::DOFade(_levelTextCanvasGroup, 0.f, kFadeDuration));
    if (_progressGaugeCanvas) _fades.push_back(tw::DOFade(_progressGaugeCanvas, 0.f, kFadeDuration));
    // The buttons go at once and do not wait for the fades.
    HideAllButtons();
}

void UIViewManager::SetProgress(std::int32_t progress) {
    if (_progressGauge) _progressGauge->SetProgress(progress);
}

void UIViewManager::SetRootActive(const easel::Ref<easel::SceneObject>& root, bool active) {
    if (root) root->SetActive(active);
}

void UIViewManager::SetHintButton(bool b) {
    SetRootActive(_hintRoot, b);
}

void UIViewManager::SetUndoButton(bool b) {
    SetRootActive(_undoRoot, b);
}

void UIViewManager::SetMenuButton(bool b) {
    SetRootActive(_menuRoot, b);
}

void UIViewManager::HideAllButtons() {
    SetHintButton(false);
    SetUndoButton(false);
    SetMenuButton(false);
}

void UIViewManager::PlayUndoButtonAttention() {
    if (_undoMenuButton) _undoMenuButton->Play(true);
}

void UIViewManager::PlayUndoButtonDefault() {
    if (_undoMenuButton) _undoMenuButton->Play(false);
}

void UIViewManager::MoveExampleTo(const easel::Ref<easel::SceneObject>& parent, glm::vec3 position,
                                  glm::vec3 scale, bool pushed) {
    // With no picture to move, `_imagePushed` stays as it is too.
    if (!_exampleImageTransform) return;
    easel::RectTransform* rect = _exampleImageTransform.get();
    tw::DOScale(rect, scale, kZoomDuration);
    // The target position is local to the new parent, so the parent changes before the move
    // starts; keeping the screen placement stops the picture from jumping.
    if (parent) easel::RectTransformUtility::SetParentKeepScreenPlacement(*rect, &parent->transform());
    const easel::Ref<UIViewManager> self(this);
    // The flag changes only when the move ends. Until then the picture counts as being where it
    // came from, which is what the two click handlers test.
    tw::DOLocalMove(rect, position, kZoomDuration).OnComplete([self, pushed] {
        if (self) self->_imagePushed = pushed;
    });
}

void UIViewManager::OnClickImage() {
    // Also true while the picture is still on its way back, so a click during that move does
    // nothing.
    if (_imagePushed) return;
    if (_closeExampleButton) _closeExampleButton->gameObject().SetActive(true);
    MoveExampleTo(_exampleImageRoot, kZoomPosition, glm::vec3(kZoomScale), true);
    // Off while zoomed in; closing turns it on again.
    if (_exampleImageButton) _exampleImageButton->setInteractable(false);
}

void UIViewManager::onClickCloseExampleButton() {
    // A click on the close button before the zoom has finished is ignored, so the two moves cannot
    // overlap.
    if (!_imagePushed) return;
    if (_closeExampleButton) _closeExampleButton->gameObject().SetActive(false);
    MoveExampleTo(_exampleConerRoot, glm::vec3(0.f), glm::vec3(1.f), false);
    if (_exampleImageButton) _exampleImageButton->setInteractable(true);
}

}  // namespace Corvane::UI
