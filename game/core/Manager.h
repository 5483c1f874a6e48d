#pragma once
// Corvane::Manager: the game manager on the framework's manager. It resumes play at the saved level
// (the save record's lastLevelIndex), prepares and starts the first level when it starts, initialises every
// prepared level while the level root is at the origin, and goes on to the next level when one ends.
//
// It also offers the level the small operations it calls while playing (tutorial hooks, HUD updates, the
// hint hand, effects, the level-end event) and handles the HUD's undo, hint and reset. What the HUD and the
// effects were told is also kept in `hud()`, so play can be checked without drawing (fly texts do not exist
// yet: PlayFlyText only draws their point).
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/framework/Manager.h"

namespace easel {
class ParticleSystem;
}

namespace Hollabee::View {
class EdgeFinishEffect;
}

namespace Corvane {

namespace UI {
class UIViewManager;
}

class BackGroundManager;
class CoreServices;
class HandManager;
class Level;
class Turtorial;

class Manager : public Quenfold::Kestrum::Manager {
public:
    // What the HUD and the effects have been asked to show.
    struct Hud {
        std::int32_t progress = 0;
        bool undoButton = false;
        bool hintButton = false;
        bool menuButton = false;
        bool undoAttention = false;
        std::int32_t flyTexts = 0;
        glm::ivec2 lastFlyTextPoint{0};
        std::int32_t edgeEffects = 0;
        std::int32_t completeParticles = 0;
        bool hintHandVisible = false;
        glm::vec3 hintHandPosition{0.f};
    };

    // Scene settings (optional: without a tutorial the manager adds one to its own object; without a HUD,
    // hand, edge effect, background or particles nothing is shown).
    easel::Ref<easel::ParticleSystem> _completeParticle;
    easel::Ref<UI::UIViewManager> _uiViewManager;
    easel::Ref<Hollabee::View::EdgeFinishEffect> _edgeFinishEffect;
    easel::Ref<HandManager> _handManager;
    easel::Ref<Turtorial> _turtorial;
    easel::Ref<BackGroundManager> _backGroundManager;

    // The hint button appears this long after a level was prepared (once, when a rewarded ad is ready).
    static constexpr float SHOW_HINT_TIME = 8.f;
    // The end of a level: the complete label pops after 0.4 s, grows for 0.35 s, then 1.5 s pass.
    static constexpr float kLabelWait = 0.4f;
    static constexpr float kLabelGrow = 0.35f;
    static constexpr float kAfterLabelWait = 1.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The current level as the game's type, or null.
    Level* level() const;
    std::int32_t levelIndex() const { return _levelIndex; }
    bool isBossLevel() const { return _isBossLevel; }
    // The first level teaches: the tutorial runs and the HUD buttons stay hidden.
    bool isTutorialLevel() const { return _levelIndex == 0; }

    // --- what the level calls ---------------------------------------------------------------------------
    // On the first level: the tutorial's next step.
    virtual void OnSelectMask();
    // On the first level the tutorial shows the swipe; on any other the hint hand hides.
    virtual void OnSelectPaintRoller();
    virtual void OnCompleteProcess();
    // Except on the first level.
    virtual void SetUndoButton(bool b);
    virtual void SetHintButton(bool b);
    virtual void SetMenuButton(bool b);
    virtual void SetProgress(std::int32_t progress);
    virtual void UndoButtonAttention();
    virtual void UndoButtonDefault();
    // A praise text at a random point near the screen centre (now: the point is drawn and kept in `hud`).
    virtual void PlayFlyText();
    virtual void PlayEdgeEffect();
    virtual void PlayParticle();
    // The analytics level-end event for the current level index.
    virtual void SendFirebaseLevelEndEvent(float time, std::int32_t steps);
    // Shows the hand's tap gesture at a world position.
    virtual void ShowTapHintHand(glm::vec3 pos);
    // Hides the hand and stops every hand routine still waiting to show it.
    virtual void HideHintHand();
    // The refill of a mask's uses, through the rewarded ad "MaskChargeReward" when one is ready.
    virtual void OnClickMaskRewardButton(std::function<void()> action);

    // --- HUD buttons ----------------------------------------------------------------------------------
    void OnClickUndo();
    // Through the rewarded ad "HintReward" when one is ready.
    void OnClickHint();
    void OnClickReset();

    const Hud& hud() const { return _hud; }

protected:
    // The framework's Prepare, then the level's Init at the origin; the root then waits at the slide-in
    // point. A boss level starts at once for now (its offer comes with the boss overlay).
    void Prepare() override;
    void GameStart() override;
    // Saves the progress, waits while the complete label would show, then the next level.
    easel::Routine CoGameOver() override;
    // Creates the ad facade, waits for the test groups on a first run (they choose the bundle), prepares and
    // starts the first level, then starts the ads once the SDK is ready unless the option apg forbids it.
    easel::Routine CoBoot();
    easel::Routine CoStartAtOnce();

    CoreServices* _core = nullptr;
    Hud _hud;
    bool _showHint = false;
    float _elapsedAdTime = 0.f;
    float _elapsedHintTime = 0.f;
    float _interstitialInterval = 1.f;
    bool _gameStartCalled = false;
    bool _hudBound = false;
    easel::RoutineHandle _startAtOnce;
};

}  // namespace Corvane
