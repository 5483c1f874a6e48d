#pragma once
// Corvane::Manager: the game manager on the framework's manager — the one component that runs the game.
//
//   boot (CoBoot)      ad facade → consent (ad SDK ready, at most kConsentWaitSeconds) → test groups → the
//                      first level, from the saved progress → the ads, unless the option apg forbids them
//   each level         Prepare (a boss level is held for its offer) → GameStart → OnGameStarted → play
//   end of a level     CoGameOver: save, the complete label, the review, the surprise, the interstitial
//                      decision, NextLevel
//
// It also offers the level the small operations it calls while playing (tutorial hooks, HUD updates, the hint
// hand, effects, the level-end event) and handles the HUD's buttons and the rewarded ads for hints and mask
// refills. Every reward (boss, hint, refill) acts once, and only while its offer is still open: a reward that
// arrives later is logged and dropped. What the HUD and the effects were told is also kept in `hud()`, so
// play can be checked without drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "game/framework/Manager.h"

namespace easel {
class ParticleSystem;
class SceneObject;
class Text;
class Transform;
}  // namespace easel

namespace Hollabee::View {
class EdgeFinishEffect;
}

namespace Varnek {
class FrameRateWatcher;
class HiddenCommand;
}  // namespace Varnek

namespace Corvane {

namespace UI {
class FlyTextManager;
class UIViewManager;
}  // namespace UI

class BackGroundManager;
class BossLevelOverRayManager;
class CoreServices;
class DebugMenu;
class HandManager;
class Level;
class Skin;
class SkinMenuOverRayManager;
class SurpriseOverRayManager;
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

    // --- scene settings (each optional: what is missing is not shown; without a tutorial the manager adds
    // one to its own object) -----------------------------------------------------------------------------
    easel::Ref<easel::SceneObject> _completeLabel;
    easel::Ref<easel::ParticleSystem> _completeParticle;
    easel::Ref<easel::Transform> _canvas;
    easel::Ref<easel::Text> _fpsText;
    easel::Ref<UI::FlyTextManager> _flyTextManager;
    easel::Ref<UI::UIViewManager> _uiViewManager;
    easel::Ref<Hollabee::View::EdgeFinishEffect> _edgeFinishEffect;
    easel::Ref<HandManager> _handManager;
    easel::Ref<easel::SceneObject> _loadScreen;
    easel::Ref<Turtorial> _turtorial;
    easel::Ref<BackGroundManager> _backGroundManager;
    // The secret tap pattern that opens the debug menu (under `_canvas`).
    easel::Ref<Varnek::HiddenCommand> _hiddenCommand;
    // Paints one picture of an overlay ahead of its first showing and tells whether more remain (the scene
    // hands in the boss overlay's); called once a frame while a boss offer waits to open, when frames are
    // drawn.
    std::function<bool()> _paintAhead;

    // The hint button appears this long after a level was prepared (once, when a rewarded ad is ready).
    static constexpr float SHOW_HINT_TIME = 8.f;
    // The end of a level: the complete label pops after 0.4 s, grows for 0.35 s, then 1.5 s pass.
    static constexpr float kLabelWait = 0.4f;
    static constexpr float kLabelGrow = 0.35f;
    static constexpr float kAfterLabelWait = 1.5f;
    // The boss offer opens this long after its overlay was set up.
    static constexpr float kBossOfferDelay = 1.f;
    // A first start waits at most this long (unscaled) for the ad SDK before it settles consent; then it goes
    // on as if the SDK had no answer, and asks again at the next start.
    static constexpr float kConsentWaitSeconds = 10.f;

    Manager();
    ~Manager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The current level as the game's type, or null.
    Level* level() const;
    std::int32_t levelIndex() const { return _levelIndex; }
    bool isBossLevel() const { return _isBossLevel; }
    // The first level teaches: the tutorial runs and the HUD buttons stay hidden.
    bool isTutorialLevel() const { return _levelIndex == 0; }
    // A boss level waits for the player's answer to its offer (overlay up, level not started).
    bool bossOfferOpen() const { return _bossOfferOpen; }
    // The boot has prepared the first level.
    bool booted() const { return _booted; }
    BossLevelOverRayManager* bossOverlay() const;
    // The skin menu once it was opened, or null.
    SkinMenuOverRayManager* skinMenu() const;
    DebugMenu* debugMenu() const;
    Varnek::FrameRateWatcher* frameRateWatcher() const { return _frameRateWatcher.get(); }
    SurpriseOverRayManager* surpriseOverlay() const;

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
    // A praise word at a random point near the screen centre.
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
    // The skin menu closed: the level refreshes its look.
    void OnCloseSkinMenuOverRay();
    // Shows or hides the frame-rate view, when the scene has one.
    void SetFpsViewEnabled(bool enable);

    // --- HUD buttons ----------------------------------------------------------------------------------
    void OnClickUndo();
    // Through the rewarded ad "HintReward" when one is ready.
    void OnClickHint();
    void OnClickMenu();
    void OnClickReset();
    // The hidden command matched: the debug menu (made on first use) shows.
    void OnHiddenCommandEnter();

    const Hud& hud() const { return _hud; }

protected:
    // --- boot and level flow --------------------------------------------------------------------------
    // The framework's Prepare with the boss offer, the HUD and the tutorial level; a bundle entry without a
    // level record is skipped as finished.
    void Prepare() override;
    void GameStart() override;
    void OnGameStarted() override;
    easel::Routine CoBoot();
    easel::Routine CoPlayBossOverRay();
    // Prepares the current index and starts it unless Prepare held it for its boss offer.
    void PrepareAndStart();

    // --- end of a level -------------------------------------------------------------------------------
    easel::Routine CoGameOver() override;
    float GetInterstitialInterval() const;
    bool IsElapsedInterstitialTime();
    bool ShowAdLevelBundle() const;
    // Whether an interstitial follows this level end (L finished levels; a review was requested).
    bool ShouldShowInterstitial(bool reviewRequested);
    // Runs the review request and reports whether one was made.
    easel::Routine CoAskReview(std::function<void(bool)> onComplete);

    // A reward action that runs once, only while the offer it belongs to is open (same level, not ended).
    std::function<void()> RewardOnce(const char* placement, std::function<void()> action);

    CoreServices* _core = nullptr;
    std::unique_ptr<Skin> _skin;
    float _frameTimeAvg = 0.f;
    float _frameTimeSpike = 0.f;
    easel::Ref<SurpriseOverRayManager> _surpriseOverRayManager;
    easel::Ref<easel::SceneObject> _skinMenuOverRayObject;
    easel::Ref<SkinMenuOverRayManager> _skinMenuOverRayManager;
    easel::Ref<DebugMenu> _debugMenu;
    std::unique_ptr<Varnek::FrameRateWatcher> _frameRateWatcher;
    easel::Ref<easel::SceneObject> _bossLevelOverRayObject;
    easel::Ref<BossLevelOverRayManager> _bossLevelOverRayManager;
    bool _shownBossReward = false;
    bool _showHint = false;
    float _elapsedAdTime = 0.f;
    float _elapsedHintTime = 0.f;
    float _interstitialInterval = 1.f;

    Hud _hud;
    bool _booted = false;
    bool _hudBound = false;
    // Prepare held a boss level for its offer; the offer's answer starts a level.
    bool _heldForBossOffer = false;
    bool _bossOfferOpen = false;
    // Counts prepared levels: a reward belongs to the level it was offered on.
    std::uint64_t _levelSerial = 0;
    // A boss level prepared by the framework's slide-out without a held offer starts next frame.
    bool _gameStartCalled = false;
    easel::RoutineHandle _startAtOnce;
    easel::RoutineHandle _bossOffer;
    easel::Tween _labelTween;
    easel::Routine CoStartAtOnce();
};

}  // namespace Corvane
