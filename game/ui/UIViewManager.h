#pragma once
// UIViewManager: the HUD over the puzzle — the level caption, the example picture in its corner (tap to
// enlarge it), the progress gauge and the hint, undo and menu buttons. The game manager binds the buttons
// once (AwakefromManager) and drives it per level: Prepare, Init, SetProgress, the button switches, and
// GameOver at the level's end.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuButton.h"
#include "game/ui/ProgressGauge.h"

namespace Corvane::UI {

class UIViewManager : public easel::Component {
public:
    // Scene settings.
    easel::Ref<easel::Button> _exampleImageButton;
    easel::Ref<easel::Button> _closeExampleButton;
    easel::Ref<easel::Button> _undoButton;
    easel::Ref<easel::Button> _hintButton;
    easel::Ref<easel::Button> _menuButton;
    easel::Ref<easel::RawImage> _exampleImage;
    easel::Ref<easel::RectTransform> _levelText;
    std::vector<easel::Ref<easel::Text>> _levelTexts;
    easel::Ref<easel::SceneObject> _undoRoot;
    easel::Ref<easel::SceneObject> _hintRoot;
    easel::Ref<easel::SceneObject> _menuRoot;
    easel::Ref<easel::SceneObject> _exampleImageRoot;
    easel::Ref<easel::SceneObject> _exampleConerRoot;
    easel::Ref<MenuButton> _undoMenuButton;
    easel::Ref<ProgressGauge> _progressGauge;
    easel::Ref<easel::CanvasGroup> _progressGaugeCanvas;
    easel::Ref<easel::RectTransform> _moverableUI;
    // Looked up by AwakefromManager.
    easel::Ref<easel::RectTransform> _exampleImageTransform;
    easel::Ref<easel::CanvasGroup> _levelTextCanvasGroup;
    // The example is enlarged (set once the enlarging has finished).
    bool _imagePushed = false;

    // Screens at least this wide centre the caption and the gauge.
    static constexpr int kWideScreenWidth = 1482;
    static constexpr float kZoomDuration = 0.4f;
    static constexpr float kZoomScale = 2.f;
    static constexpr glm::vec3 kZoomPosition{0.f, 120.f, 0.f};
    static constexpr float kFadeDuration = 0.1f;

    // Once, from the game manager: binds the close and example buttons to the zoom and the three buttons to
    // the given actions (a second call replaces the bindings rather than adding to them).
    void AwakefromManager(std::function<void()> onClickHint, std::function<void()> onClickUndo,
                          std::function<void()> onClickMenu);
    void SetLevelTextPosition();
    // Per level, with its mask count: the undo button's default look at once; the gauge emptied for
    // `split` segments, or hidden when the remote option "ProgressGauge" is off.
    void Init(std::int32_t split);
    // Per level: the example, caption and gauge fully shown at once; the caption "Level " + index + 1.
    void Prepare(std::int32_t levelindex);
    // The level's end: the example, caption and gauge fade out over 0.1 s; every button hides.
    void GameOver();
    // The gauge shows `progress` layers out of the level's mask count (over 0.4 s).
    void SetProgress(std::int32_t progress);
    void SetHintButton(bool b);
    void SetUndoButton(bool b);
    void SetMenuButton(bool b);
    void HideAllButtons();
    void PlayUndoButtonAttention();
    void PlayUndoButtonDefault();
    // The example zoom: enlarge (ignored while enlarged) and shrink back (ignored unless enlarged).
    void OnClickImage();
    void onClickCloseExampleButton();

private:
    struct Binding {
        easel::Ref<easel::Button> button;
        int id = 0;
    };
    void Bind(const easel::Ref<easel::Button>& button, std::function<void()> action);
    static void SetRootActive(const easel::Ref<easel::SceneObject>& root, bool active);
    void MoveExampleTo(const easel::Ref<easel::SceneObject>& parent, glm::vec3 position, glm::vec3 scale,
                       bool pushed);
    void KillFades();

    std::vector<Binding> _bindings;
    // The example card's own group (its frame fades with the picture), when the scene gives it one.
    easel::Ref<easel::CanvasGroup> _exampleCanvasGroup;
    std::vector<easel::Tween> _fades;
};

}  // namespace Corvane::UI
