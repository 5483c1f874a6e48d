// Index of this file:
// [SECTION] Creation and the frame
// [SECTION] Boot
// [SECTION] Level flow and the boss offer
// [SECTION] End of a level
// [SECTION] What the level calls
// [SECTION] HUD buttons and rewards

#include "game/core/Manager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/routine/Awaitables.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Quote.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "game/ads/AppAdManager.h"
#include "game/ads/GdprDialog.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/core/DebugMenu.h"
#include "game/core/HiddenCommand.h"
#include "game/engagement/ReviewRequester.h"
#include "game/localization/FrameRateWatcher.h"
#include "game/puzzle/BackGroundManager.h"
#include "game/puzzle/EdgeFinishEffect.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelInfoData.h"
#include "game/puzzle/Turtorial.h"
#include "game/rewards/BossLevelOverRayManager.h"
#include "game/rewards/Skin.h"
#include "game/rewards/SkinMenuOverRayManager.h"
#include "game/rewards/SurpriseOverRayManager.h"
#include "game/ui/FlyTextManager.h"
#include "game/ui/UIViewManager.h"

namespace Corvane {
namespace {

// Set to 1 when the boss offer's reward arrives and back to 0 at the next level end. It is stored,
// so it outlives a restart in between.
constexpr std::string_view kShowedBossRewardKey = "cq_ShowedBossReward";
// Placement names handed to ShowRewarded; RewardOnce also writes its own into the log.
constexpr const char* kMaskChargeReward = "MaskChargeReward";
constexpr const char* kHintReward = "HintReward";
constexpr const char* kBossReward = "BossReward";
// Keys into the template registry. Each use copes with a template that is not registered or lacks
// the expected component.
constexpr const char* kGdprDialogPath = "Prefabs/GdprDialog";
constexpr const char* kBossOverlayPath = "Prefabs/BossStageOverRay";
constexpr const char* kSkinMenuPath = "Prefabs/SkinMenuOverRay";
constexpr const char* kDebugMenuPath = "Prefabs/DebugMenu";
// Automatic resolution: the short side never drops below this; each level start measures this many frames.
constexpr std::int32_t kMinimumResolution = 720;
constexpr std::int32_t kResolutionMeasureFrames = 120;
// The bundle whose early levels alternate with interstitial-free ones.
constexpr std::string_view kAlternatingAdBundle = "1113_v100_66";
// Level indices stop here instead of overflowing.
constexpr std::int32_t kMaxIndex = std::numeric_limits<std::int32_t>::max();

using Checker = Varnek::HyperCasual::ReviewRequester::Checker;

// Being read from storage, it lets a run that ended between the reward and the level's end resume
// the boss level without a second offer.
bool BossRewardInUse() {
    return easel::Prefs::GetInt(kShowedBossRewardKey, 0) == 1;
}

// Adding 1 to the largest value would be signed overflow, so that index stays where it is.
std::int32_t Next(std::int32_t index) {
    return index < kMaxIndex ? index + 1 : index;
}

}  // namespace

// [SECTION] Creation and the frame

Manager::Manager() = default;
Manager::~Manager() = default;

void Manager::Awake() {
    // The first level teaches even where the scene brings no tutorial object of its own.
    if (!_turtorial) _turtorial = gameObject().AddComponent<Turtorial>();
    _core = CoreServices::instance();
    // The game still runs without services: _core stays null and later uses test it. There is then
    // no save, no ads and no frame-rate watcher.
    if (!_core) {
        easel::Debug::LogError("Corvane.Manager: no service container; starting at the first level");
        return;
    }
    _skin = std::make_unique<Skin>();
    _core->saveData().SetSkinIds(_skin->GetIds());
    // Takes up the saved progress before CoBoot prepares the first level from it.
    _levelIndex = _core->saveData().lastLevelIndex();
    _frameRateWatcher = std::make_unique<Varnek::FrameRateWatcher>(kMinimumResolution);
}

void Manager::Start() {
    // The scene's settings are in place by now (they are set after the component is added).
    if (_fpsText) _fpsText->setEnabled(false);
    if (_hiddenCommand) {
        // The callback may outlive this object, so it holds a Ref and tests it rather than
        // capturing this.
        const easel::Ref<Manager> self(this);
        _hiddenCommand->setOnMatch([self] {
            if (self) self->OnHiddenCommandEnter();
        });
    }
    if (_edgeFinishEffect) _edgeFinishEffect->SetColor(easel::Color::white());
    // The flag keeps the three button handlers from being bound a second time.
    if (_uiViewManager && !_hudBound) {
        _hudBound = true;
        const easel::Ref<Manager> self(this);
        _uiViewManager->AwakefromManager(
            [self] {
                if (self) self->OnClickHint();
            },
            [self] {
                if (self) self->OnClickUndo();
            },
            [self] {
                if (self) self->OnClickMenu();
            });
    }
    // Stays up through the waits of CoBoot until Prepare hides it.
    if (_loadScreen) _loadScreen->SetActive(true);
    StartRoutine(CoBoot());
}

void Manager::OnDestroy() {
    // Stops the tween from writing to the label's transform while the scene is torn down.
    _labelTween.Kill();
    Quenfold::Kestrum::Manager::OnDestroy();
}

void Manager::Update() {
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    // Runs before the hint check below, which asks the same facade whether a rewarded ad is ready.
    if (ads) ads->Update();
    if (_frameRateWatcher) _frameRateWatcher->Update();
    // The frame-rate view: 5 % of the way towards this frame's time, and towards its eighth power, which
    // makes single long frames visible.
    if (_fpsText && _fpsText->enabled()) {
        const float dt = easel::Time::unscaledDeltaTime();
        _frameTimeAvg += (dt - _frameTimeAvg) * 0.05f;
        // One 0.1 s frame after steady 60 fps moves the average to about 0.0208 s, shown as 48.
        // The eighth powers give 0.05 * 0.1^8, whose eighth root is about 0.069 s, so the spike
        // line drops to about 14.5.
        _frameTimeSpike += (std::pow(dt, 8.f) - _frameTimeSpike) * 0.05f;
        _fpsText->setText(fmt::format("AVG  : {:.1f}\nSpike: {:.1f}", 1.f / _frameTimeAvg,
                                      1.f / std::pow(_frameTimeSpike, 1.f / 8.f)));
    }
    // This clock restarts only after an interstitial and so adds up over several levels; the hint
    // clock restarts in every full Prepare.
    _elapsedAdTime += easel::Time::deltaTime();
    _elapsedHintTime += easel::Time::deltaTime();
    // _showHint makes this a single offer per level. If no ad is ready when the time is reached,
    // the button appears as soon as one is. Taking the hint hides the button and leaves the flag
    // set, so it does not come back in the same level.
    if (_elapsedHintTime >= SHOW_HINT_TIME && !_showHint && ads && ads->RewardedReady() &&
        !isTutorialLevel() && _state == State::Game) {
        _showHint = true;
        SetHintButton(true);
    }
}

// Null without a message when there is no level yet, null with an error when the level has another
// type. Callers must test the result.
Level* Manager::level() const {
    auto* level = dynamic_cast<Level*>(_currentLevel.get());
    if (_currentLevel && !level)
        easel::Debug::LogError("Corvane.Manager: the current level is not a Corvane::Level");
    return level;
}

BossLevelOverRayManager* Manager::bossOverlay() const {
    return _bossLevelOverRayManager.get();
}

SurpriseOverRayManager* Manager::surpriseOverlay() const {
    return _surpriseOverRayManager.get();
}

// [SECTION] Boot

easel::Routine Manager::CoBoot() {
    // Without services there is nothing to ask or wait for, so the level starts directly.
    if (!_core) {
        PrepareAndStart();
        _booted = true;
        co_return;
    }
    // Comes before the facade is fetched. The facade may still be null, and the steps below allow
    // for it.
    _core->InitializeAd(&transform());
    Varnek::HcAd::AppAdManager* ads = _core->adManager();
    if (!_core->saveData().canSkipGdprCheck()) {
        // An SDK that never answers must not keep a new player on the load screen: after the limit the
        // consent stays open (asked again at the next start).
        const float deadline = easel::Time::unscaledTime() + kConsentWaitSeconds;
        // With no facade the condition is false at once and boot goes on without waiting.
        auto waiting = [ads, deadline] {
            return ads && !ads->sdkReady() && easel::Time::unscaledTime() < deadline;
        };
        co_await easel::WaitWhile{waiting};
        // The wait ends on an answer or on the deadline, so readiness is read again to tell which
        // it was.
        const bool ready = ads && ads->sdkReady();
        if (!ready)
            easel::Debug::LogWarning(fmt::format(
                "CoBoot: the ad SDK did not answer within {} s; consent stays open", kConsentWaitSeconds));
        // Three outcomes: true asks the player, false records that no question is needed now, and
        // an empty value matches neither comparison and saves nothing.
        const std::optional<bool> needs = ready ? ads->needsGdprConsent() : std::nullopt;
        if (needs == true) {
            const auto dialogTemplate = easel::Templates::Find(kGdprDialogPath);
            easel::SceneObject* dialogObject =
                dialogTemplate ? easel::Instantiate(*dialogTemplate, &transform()) : nullptr;
            Varnek::GdprDialog* dialog =
                dialogObject ? dialogObject->GetComponent<Varnek::GdprDialog>() : nullptr;
            if (!dialog) {
                easel::Debug::LogError(fmt::format("CoBoot: no consent dialog {}; consent stays open",
                                                   easel::text::Quote(kGdprDialogPath)));
                if (dialogObject) easel::Destroy(dialogObject);
            } else {
                dialog->ShowBlackScreen();
                easel::Routine show = dialog->CoShow();
                co_await show;
                // The end of CoShow is taken as the acceptance. The dialog is destroyed only after
                // that, since its own routine runs until then.
                easel::Destroy(dialogObject);
                _core->saveData().AcceptGdpr();
                _core->analytics().OnAcceptGdpr();
            }
        } else if (needs == false) {
            _core->saveData().DeferGdpr();
        }
    }
    // Only a player without a test group waits here, and no level is prepared until the wait is
    // over.
    if (!_core->saveData().testGroupAssigned()) {
        easel::Routine waitRemoteConfig = _core->CoWaitRemoteConfig();
        co_await waitRemoteConfig;
    }
    PrepareAndStart();
    // The first level is already set up at this point; the ad wait below does not hold it back.
    _booted = true;
    easel::Routine waitAd = _core->CoWaitAdReady();
    co_await waitAd;
    // The facade takes the SDK's readiness in its per-frame update (this manager's Update, before routines).
    co_await easel::WaitFrame{};
    if (!_core->remoteConfig().apg() && _core->adManager()) _core->adManager()->Start();
}

// [SECTION] Level flow and the boss offer

void Manager::PrepareAndStart() {
    Prepare();
    // A boss level held for its offer starts only through the offer's answer.
    if (!_heldForBossOffer) GameStart();
}

// Sets up the level at _levelIndex. It either completes, leaving the level ready for GameStart, or
// stops halfway with _heldForBossOffer set. In that case the answer to the offer calls it again.
void Manager::Prepare() {
    _gameStartCalled = false;
    _heldForBossOffer = false;
    _bossOfferOpen = false;
    // Makes every answer and reward created for the previous level stale: the boss offer and
    // RewardOnce compare their stored serial with this one.
    ++_levelSerial;
    // CoPlayBossOverRay can itself lead here when it skips a level, so that routine must return
    // straight after calling PrepareAndStart.
    StopRoutine(_bossOffer);
    if (_loadScreen) _loadScreen->SetActive(false);

    // A bundle entry without a level record counts as finished (at most one lap of the bundle).
    if (_levelInfoData && !_levelInfoData->levelInfos.empty()) {
        // Must precede the loop, which reads its names from the bundle chosen here.
        SetLevelBundle();
        const std::size_t entries = _levelBundle ? _levelBundle->GetLevelNames().size() : 0;
        for (std::size_t i = 0; i < entries && _levelIndex < kMaxIndex; ++i) {
            std::string name = _levelBundle->GetLevelName(ConvertLevelIndex());
            // Level records carry no boss suffix, so "16_Boss" is looked up as "16".
            if (const auto boss = name.find(LevelBundle::kBossMark); boss != std::string::npos)
                name = name.substr(0, name.find('_'));
            if (GetLevelData(name)) break;
            easel::Debug::LogError(fmt::format(
                "Prepare: no level record for {}; the entry counts as finished", easel::text::Quote(name)));
            // The index and the saved count advance together and are saved at once, so a restart
            // does not meet the same entry again.
            _levelIndex = Next(_levelIndex);
            if (_core) {
                _core->saveData().IncrementLastLevelIndex();
                _core->saveData().Save();
            }
        }
    }

    // _isBossLevel and level() are read only after the framework's own step.
    Quenfold::Kestrum::Manager::Prepare();
    // Holds a boss level unless its reward was granted just now or is still in use from an earlier
    // run. The level is not initialised and the HUD stays hidden until the offer is answered.
    if (_isBossLevel && !_shownBossReward && !BossRewardInUse()) {
        _heldForBossOffer = true;
        _bossOffer = StartRoutine(CoPlayBossOverRay());
        if (_uiViewManager) _uiViewManager->gameObject().SetActive(false);
        return;
    }
    if (BossRewardInUse() && _backGroundManager) _backGroundManager->ChangeBackGround(true, 1.f);
    if (_uiViewManager) _uiViewManager->gameObject().SetActive(true);
    // Used up here, so that the next boss level makes its own offer.
    _shownBossReward = false;

    Level* current = level();
    if (_uiViewManager) _uiViewManager->Prepare(_levelIndex);
    SetHintButton(false);
    // The level is set up at the origin (its masks and rollers take their places from there), then waits at
    // the slide-in point.
    if (_levelRoot) _levelRoot->setLocalPosition(glm::vec3(0.f));
    if (current) current->Init(this, _core);
    // Follows Init, so the number of masks is that of the initialised level.
    if (_uiViewManager && current)
        _uiViewManager->Init(static_cast<std::int32_t>(current->MaskTextures().size()));
    _hud.progress = 0;
    _hud.undoAttention = false;
    _showHint = false;
    // The wait for the hint button starts anew with each level.
    _elapsedHintTime = 0.f;
    _labelTween.Kill();
    if (_completeLabel) _completeLabel->SetActive(false);
    if (_levelRoot) _levelRoot->setLocalPosition(_levelSlideInPositon);
    if (!isTutorialLevel()) {
        SetUndoButton(true);
        SetMenuButton(true);
    } else {
        // Written directly because SetUndoButton ignores calls during the tutorial.
        _hud.undoButton = _hud.hintButton = _hud.menuButton = false;
        if (_uiViewManager) _uiViewManager->HideAllButtons();
        if (_turtorial && current) _turtorial->Play(_handManager.get(), current);
    }
    // The framework's slide-out starts no boss level; one that is not held (its reward is in use) starts on
    // the next frame unless the caller starts it first.
    if (_isBossLevel) {
        // Two Prepare calls in quick succession must not leave two pending starts.
        StopRoutine(_startAtOnce);
        _startAtOnce = StartRoutine(CoStartAtOnce());
    }
}

void Manager::GameStart() {
    // Set before the framework's start so that a pending CoStartAtOnce sees the level was started
    // and does nothing.
    _gameStartCalled = true;
    Quenfold::Kestrum::Manager::GameStart();
}

easel::Routine Manager::CoStartAtOnce() {
    co_await easel::WaitFrame{};
    // In the frame between, the caller may have started the level, another Prepare may have held
    // it for an offer, or the state may have moved on; each cancels this start.
    if (!_gameStartCalled && !_heldForBossOffer && _state == State::PreGame) GameStart();
}

void Manager::OnGameStarted() {
    if (Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr) {
        // The interval for this level is set before the timer is switched on; CoGameOver switches
        // it off again.
        ads->SetInterstitialInterval(GetInterstitialInterval());
        ads->isInterstitialTimerEnabled = true;
    }
    Quenfold::Kestrum::Manager::OnGameStarted();
    // Type 0 turns the measuring off.
    if (_frameRateWatcher && _core && _core->remoteConfig().autoResolutionType() != 0)
        _frameRateWatcher->PrepareSetResolution(kResolutionMeasureFrames);
}

easel::Routine Manager::CoPlayBossOverRay() {
    // The overlay is created for the first offer, then hidden and reused.
    if (!_bossLevelOverRayManager) {
        const auto overlayTemplate = easel::Templates::Find(kBossOverlayPath);
        easel::SceneObject* object = overlayTemplate ? easel::Instantiate(*overlayTemplate) : nullptr;
        BossLevelOverRayManager* overlay = object ? object->GetComponent<BossLevelOverRayManager>() : nullptr;
        if (!overlay) {
            // Without its offer a boss level cannot be played for its reward: it is skipped as declined.
            easel::Debug::LogError(
                fmt::format("CoPlayBossOverRay: no boss overlay {}; the boss level is skipped",
                            easel::text::Quote(kBossOverlayPath)));
            // Covers a template that exists but lacks the component; its object would otherwise
            // stay in the scene.
            if (object) easel::Destroy(object);
            _heldForBossOffer = false;
            _levelIndex = Next(_levelIndex);
            if (_core) {
                _core->saveData().IncrementLastLevelIndex();
                _core->saveData().Save();
            }
            // The level after the skipped one goes through the full check, so it can be held for
            // an offer in turn.
            PrepareAndStart();
            co_return;
        }
        _bossLevelOverRayObject = object;
        _bossLevelOverRayManager = overlay;
    }
    _bossLevelOverRayManager->Init(_backGroundManager.get());
    // The offer's pictures are painted during the wait, one a frame, rather than all on its first frame.
    const float openAt = easel::Time::time() + kBossOfferDelay;
    // Needs a painter and active drawing; otherwise the loop below only waits.
    bool painting = _paintAhead && easel::Graphics::drawMode() != easel::Graphics::DrawMode::Off;
    while (easel::Time::time() < openAt) {
        // A false result means nothing is left to paint. The delay is not extended for pictures
        // still unpainted when it ends.
        if (painting) painting = _paintAhead();
        co_await easel::WaitFrame{};
    }

    const easel::Ref<Manager> self(this);
    // Taken after the delay, when the level on offer is the current one.
    const std::uint64_t serial = _levelSerial;
    // An answer counts only while its own offer is open: a second tap, or a reward that arrives after the
    // offer was declined or the level has changed, is logged and dropped.
    auto open = [self, serial] { return self && self->_bossOfferOpen && self->_levelSerial == serial; };
    auto onPlayReward = [self, open] {
        if (!open()) {
            easel::Debug::Log("BossLevelOverRay: paint after the offer closed; ignored");
            return;
        }
        Varnek::HcAd::AppAdManager* ads = self->_core ? self->_core->adManager() : nullptr;
        if (!ads) {
            easel::Debug::LogError("BossLevelOverRay: no ad facade; the offer stays open");
            return;
        }
        // The offer stays open while the ad plays. If no reward comes, the player can still
        // decline or try again, which is why open() is tested once at the tap and once at the
        // reward.
        ads->ShowRewarded(
            [self, open] {
                if (!open()) {
                    easel::Debug::Log("BossReward: the reward came after its offer closed; dropped");
                    return;
                }
                // Closed first, so a second reward from the same offer is dropped.
                self->_bossOfferOpen = false;
                // Stored before Prepare runs, because Prepare reads this flag to choose the
                // background and to decide whether to hold the level.
                easel::Prefs::SetInt(kShowedBossRewardKey, 1);
                easel::Prefs::Save();
                if (self->_bossLevelOverRayObject) self->_bossLevelOverRayObject->SetActive(false);
                self->_shownBossReward = true;
                self->Prepare();
                // Prepare does not hold the level this time, so it can start at once; the start
                // Prepare queued for the next frame then finds it already started.
                self->GameStart();
            },
            kBossReward);
    };
    auto onDecline = [self, open] {
        if (!open()) {
            easel::Debug::Log("BossLevelOverRay: decline after the offer closed; ignored");
            return;
        }
        self->_bossOfferOpen = false;
        if (self->_bossLevelOverRayObject) self->_bossLevelOverRayObject->SetActive(false);
        if (self->_levelIndex == kMaxIndex) {
            // The index cannot pass this boss level: it is played as an ordinary level rather than offered
            // again for ever.
            easel::Debug::LogWarning(
                "BossLevelOverRay: declined at the largest level index; the level is played");
            // Lets the level past the hold in Prepare without setting the stored flag, so it is
            // played without the reward background.
            self->_shownBossReward = true;
        } else {
            // Declining at index 15 goes on to index 16, in memory and in the save.
            self->_levelIndex = Next(self->_levelIndex);
            if (self->_core) {
                self->_core->saveData().IncrementLastLevelIndex();
                self->_core->saveData().Save();
            }
        }
        self->PrepareAndStart();
    };
    // Opened only now, so no answer can count during the delay or before the callbacks exist.
    _bossOfferOpen = true;
    const Level* current = level();
    // Shared ownership keeps the record alive for the overlay; it is null when there is no current
    // level.
    std::shared_ptr<const LevelInfo> info = current ? current->LevelInfo() : nullptr;
    _bossLevelOverRayManager->Play(onPlayReward, onDecline, {}, std::move(info));
}

// [SECTION] End of a level

easel::Routine Manager::CoGameOver() {
    // The boss reward lasts for one level. Clearing it before the waits below means a run closed
    // during them does not keep it.
    easel::Prefs::SetInt(kShowedBossRewardKey, 0);
    easel::Prefs::Save();
    if (_uiViewManager) _uiViewManager->GameOver();
    _hud.undoButton = _hud.hintButton = _hud.menuButton = false;
    if (_backGroundManager) _backGroundManager->ChangeBackGround(false, 1.f);
    // An open menu would otherwise stay over the end of the level.
    if (_skinMenuOverRayManager && _skinMenuOverRayManager->isOpen()) _skinMenuOverRayManager->OnClickClose();
    if (_core && _core->adManager()) _core->adManager()->isInterstitialTimerEnabled = false;
    HideHintHand();
    // The progress is on disk before any animation or ad.
    if (_core) {
        // Only the saved count moves here. _levelIndex still names the finished level, and the
        // surprise and ad rules below read it before NextLevel.
        _core->saveData().IncrementLastLevelIndex();
        _core->saveData().Save();
    }

    co_await easel::WaitSeconds{kLabelWait};
    if (_completeLabel) {
        _completeLabel->SetActive(true);
        _completeLabel->transform().setLocalScale(glm::vec3(0.f));
        // Ends a tween left over from earlier before a new one takes over the same scale.
        _labelTween.Kill();
        _labelTween = easel::tween::DOScale(&_completeLabel->transform(), glm::vec3(1.f), kLabelGrow)
                          .SetEase(easel::Ease::OutBack);
        co_await _labelTween;
    } else {
        // Keeps the timing of the ending the same when the scene has no label.
        co_await easel::WaitSeconds{kLabelGrow};
    }
    co_await easel::WaitSeconds{kAfterLabelWait};

    // The review: at the first level end from the tenth finished level on while nobody was asked (a boss
    // declined at the tenth, or a run killed before this step, still gets its one ask).
    bool reviewRequested = false;
    if (_core && _core->saveData().lastLevelIndex() >= 10 && Checker::GetReviewCount() == 0) {
        // The lambda writes to a local of this routine, which stays alive because the routine
        // waits for the ask to end.
        easel::Routine ask = CoAskReview([&reviewRequested](bool requested) { reviewRequested = requested; });
        co_await ask;
    }

    if (!_surpriseOverRayManager)
        _surpriseOverRayManager = gameObject().AddComponent<SurpriseOverRayManager>();
    const std::int32_t pattern = _core ? _core->remoteConfig().surpriseRewardPattern() : 1;
    // Under pattern 1 a surprise comes at indices 4, 9, 14, that is after every fifth level. The
    // sum is made in 64 bits because _levelIndex can be the largest 32-bit value.
    const std::int64_t every = pattern == 2 ? 6 : pattern == 1 ? 5 : 4;
    if ((std::int64_t{_levelIndex} + 1) % every == 0 && _core) {
        _surpriseOverRayManager->PlaySurprisedReward(_core);
        if (_completeLabel) _completeLabel->SetActive(false);
    }
    auto surpriseShowing = [this] {
        return _surpriseOverRayManager &&
               _surpriseOverRayManager->surpriseState() == SurpriseOverRayManager::SurpriseState::Display;
    };
    // Ends at once unless a surprise is on display.
    co_await easel::WaitWhile{surpriseShowing};

    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (ads && ShouldShowInterstitial(reviewRequested)) {
        ads->ShowInterstitial([] {});
        // The next level is set up without waiting for the ad to close; the ad's callback does
        // nothing.
        NextLevel();
        if (_completeLabel) _completeLabel->SetActive(false);
        _elapsedAdTime = 0.f;
    } else {
        NextLevel();
    }
    // Cleared only after ShouldShowInterstitial has read it, since a surprise reward taken at this
    // level end suppresses the interstitial.
    if (_surpriseOverRayManager) _surpriseOverRayManager->setShownReward(false);
}

bool Manager::ShouldShowInterstitial(bool reviewRequested) {
    if (!_core) return false;
    const RemoteConfig& config = _core->remoteConfig();
    // Already counts the level that has just ended, as CoGameOver raised it earlier.
    const double finished = static_cast<double>(_core->saveData().lastLevelIndex());
    // In doubles: a NaN modifier allows none, a huge one cannot overflow.
    const auto& data = config.interstitialData();
    // Letter 'S' with Modifier 3 allows no ad until the fourth finished level, because the
    // comparison below is strict. Other letters set no such limit.
    const double a = data.Letter == u'S' ? std::nearbyint(static_cast<double>(data.Modifier)) : 0.0;
    double b = 1.0;
    const std::int32_t type = config.interstitialType();
    if (type >= 0 && type <= 2)
        b = type + 1;
    else
        easel::Debug::LogError("ここにくるのはおかしい");
    // Overrides the type: the first ad can then come at the sixth finished level.
    if (config.apg()) b = 5.0;
    // The count limits, the review, the elapsed time, the surprise reward and the bundle rule can
    // each block the ad. IsElapsedInterstitialTime also updates the interval and is skipped when
    // an earlier term is false.
    return finished > b && finished > a && !reviewRequested && IsElapsedInterstitialTime() &&
           !(_surpriseOverRayManager && _surpriseOverRayManager->shownReward()) && ShowAdLevelBundle();
}

bool Manager::IsElapsedInterstitialTime() {
    // Any other type, including the -1 used without services, keeps the interval that was set
    // before.
    const std::int32_t type = _core ? _core->remoteConfig().interstitialIntervalType() : -1;
    if (type == 0)
        _interstitialInterval = 1.f;
    else if (type == 1)
        _interstitialInterval = 30.f;
    return _elapsedAdTime > _interstitialInterval;
}

bool Manager::ShowAdLevelBundle() const {
    if (!_core || _core->remoteConfig().levelBundleName() != kAlternatingAdBundle) return true;
    const std::int32_t i = _levelIndex;
    // These are the second, fourth, sixth and eighth levels. The rule is asked before NextLevel,
    // so the index is that of the finished level.
    return !(i == 1 || i == 3 || i == 5 || i == 7);
}

// The interval handed to the ad facade for its own timer; the manager's clock is compared with
// _interstitialInterval instead.
float Manager::GetInterstitialInterval() const {
    if (!_core) return 1.f;
    const auto& d = _core->remoteConfig().interstitialData();
    // At the first level the 'A' formula divides by zero: the plain value holds there.
    if (d.Letter != u'A' || _levelIndex == 0) return d.Value;
    const float i = static_cast<float>(_levelIndex);
    // With Value 30 and Modifier 20, index 1 gives 30 * (2 + 1) / 1 = 90, index 4 gives 45 and
    // index 20 gives 33. The interval falls towards Value as the player advances.
    return d.Value * ((d.Modifier / 10.f + i) / i);
}

easel::Routine Manager::CoAskReview(std::function<void(bool)> onComplete) {
    auto ret = std::make_shared<Checker::ReturnValue<bool>>();
    // The answer is "not asked" unless the request sets it.
    ret->value = false;
    easel::Routine request = ReviewRequester::CoTryRequestReview(ret);
    co_await request;
    if (onComplete) onComplete(ret->value);
}

// [SECTION] What the level calls

void Manager::OnSelectMask() {
    // Outside the tutorial a mask selection needs nothing from the manager.
    if (isTutorialLevel() && _turtorial) _turtorial->OnSelectMask();
}

void Manager::OnSelectPaintRoller() {
    if (isTutorialLevel()) {
        if (_turtorial) _turtorial->OnSelectPaintRoller();
    } else {
        // Picking a roller counts as having followed the hint.
        HideHintHand();
    }
}

void Manager::OnCompleteProcess() {
    if (isTutorialLevel() && _turtorial) _turtorial->OnCompletePaint();
}

void Manager::SetUndoButton(bool b) {
    // The tutorial keeps its undo button hidden whatever the level asks for; the hint and menu
    // setters have no such guard.
    if (isTutorialLevel()) return;
    _hud.undoButton = b;
    if (_uiViewManager) _uiViewManager->SetUndoButton(b);
}

void Manager::SetHintButton(bool b) {
    // _hud is written with or without a view, so the button state can be read in a scene that has
    // none.
    _hud.hintButton = b;
    if (_uiViewManager) _uiViewManager->SetHintButton(b);
}

void Manager::SetMenuButton(bool b) {
    _hud.menuButton = b;
    if (_uiViewManager) _uiViewManager->SetMenuButton(b);
}

void Manager::SetProgress(std::int32_t progress) {
    _hud.progress = progress;
    if (_uiViewManager) _uiViewManager->SetProgress(progress);
}

void Manager::UndoButtonAttention() {
    _hud.undoAttention = true;
    if (_uiViewManager) _uiViewManager->PlayUndoButtonAttention();
}

void Manager::UndoButtonDefault() {
    _hud.undoAttention = false;
    if (_uiViewManager) _uiViewManager->PlayUndoButtonDefault();
}

void Manager::PlayFlyText() {
    const int width = easel::Screen::width(), height = easel::Screen::height();
    // The point lies within a fifth of the screen on either side of the centre: at a width of
    // 1000, about 300 to 700.
    const int x = width / 2 + easel::Random::Range(-width / 5, width / 5);
    const int y = height / 2 + easel::Random::Range(-height / 5, height / 5);
    _hud.lastFlyTextPoint = {x, y};
    ++_hud.flyTexts;
    if (_flyTextManager) _flyTextManager->Play(0.f, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
}

void Manager::PlayEdgeEffect() {
    // Counted even when the scene has no effect object to play.
    ++_hud.edgeEffects;
    if (_edgeFinishEffect) _edgeFinishEffect->Play();
}

void Manager::PlayParticle() {
    ++_hud.completeParticles;
    if (_completeParticle) _completeParticle->Play();
}

void Manager::SendFirebaseLevelEndEvent(float time, std::int32_t steps) {
    if (_core) _core->analytics().OnLevelEnd(_levelIndex, time, steps);
}

void Manager::ShowTapHintHand(glm::vec3 pos) {
    _hud.hintHandVisible = true;
    _hud.hintHandPosition = pos;
    if (_handManager) {
        _handManager->Visible(true);
        _handManager->DisplayHand(HandManager::HandType::TAP, pos);
    }
}

void Manager::HideHintHand() {
    // The level and the tutorial stop driving the hand before it is hidden.
    if (Level* current = level()) current->StopHintHand();
    if (_turtorial) _turtorial->StopHand();
    _hud.hintHandVisible = false;
    if (_handManager) _handManager->Visible(false);
}

void Manager::OnCloseSkinMenuOverRay() {
    if (Level* current = level()) current->LevelUpdate();
}

void Manager::SetFpsViewEnabled(bool enable) {
    if (_fpsText) _fpsText->setEnabled(enable);
}

// [SECTION] HUD buttons and rewards

std::function<void()> Manager::RewardOnce(const char* placement, std::function<void()> action) {
    // Shared by all copies of the returned function, so the action runs once even if several
    // copies are called.
    auto fired = std::make_shared<bool>(false);
    // The serial is the one at the tap, so a reward that arrives after the next Prepare no longer
    // matches. placement is kept as a bare pointer and must have static lifetime, as the constants
    // above do.
    return [self = easel::Ref<Manager>(this), serial = _levelSerial, fired, placement,
            action = std::move(action)] {
        if (!self) return;
        // Drops a repeated reward, one for an earlier level, and one that arrives after this level
        // has ended.
        if (*fired || serial != self->_levelSerial || self->_state == State::GameOver) {
            easel::Debug::Log(fmt::format("{}: the reward came after its offer closed; dropped", placement));
            return;
        }
        *fired = true;
        if (action) action();
    };
}

void Manager::OnClickMaskRewardButton(std::function<void()> action) {
    if (_state == State::GameOver) return;
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    // With no rewarded ad ready the tap has no effect and the action is discarded.
    if (ads && ads->RewardedReady())
        ads->ShowRewarded(RewardOnce(kMaskChargeReward, std::move(action)), kMaskChargeReward);
}

void Manager::OnClickUndo() {
    if (_state == State::GameOver) return;
    if (Level* current = level()) current->OnClickUndo();
}

void Manager::OnClickHint() {
    if (_state == State::GameOver) return;
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (!ads || !ads->RewardedReady()) return;
    const easel::Ref<Manager> self(this);
    ads->ShowRewarded(RewardOnce(kHintReward,
                                 [self] {
                                     // self needs no test here: RewardOnce has already checked the
                                     // same manager before it runs the action.
                                     self->SetHintButton(false);
                                     if (!self->isTutorialLevel()) self->SetUndoButton(false);
                                     if (Level* current = self->level())
                                         current->OnCompleteShowHintRewardAd();
                                 }),
                      kHintReward);
}

void Manager::OnClickMenu() {
    // Created at the first tap and kept. A failed creation leaves the pointer empty, so the next
    // tap tries again.
    if (!_skinMenuOverRayManager) {
        const auto menuTemplate = easel::Templates::Find(kSkinMenuPath);
        easel::SceneObject* object = menuTemplate ? easel::Instantiate(*menuTemplate) : nullptr;
        SkinMenuOverRayManager* menu = object ? object->GetComponent<SkinMenuOverRayManager>() : nullptr;
        if (!menu) {
            easel::Debug::LogError(fmt::format("OnClickMenu: no skin menu {}; the tap is skipped",
                                               easel::text::Quote(kSkinMenuPath)));
            if (object) easel::Destroy(object);
            return;
        }
        _skinMenuOverRayObject = object;
        _skinMenuOverRayManager = menu;
    }
    // A second tap while the menu is open opens nothing more.
    if (_skinMenuOverRayManager->isOpen()) return;
    // The menu object is active before Init runs, and Init runs at every opening, unlike that of
    // the debug menu.
    _skinMenuOverRayObject->SetActive(true);
    _skinMenuOverRayManager->Init(_core, this);
}

void Manager::OnHiddenCommandEnter() {
    if (!_debugMenu) {
        const auto menuTemplate = easel::Templates::Find(kDebugMenuPath);
        easel::SceneObject* object =
            menuTemplate ? easel::Instantiate(*menuTemplate, _canvas.get(), false) : nullptr;
        DebugMenu* menu = object ? object->GetComponent<DebugMenu>() : nullptr;
        if (!menu) {
            easel::Debug::LogError(
                fmt::format("OnHiddenCommandEnter: no debug menu {}", easel::text::Quote(kDebugMenuPath)));
            if (object) easel::Destroy(object);
            return;
        }
        _debugMenu = menu;
        // Initialised once when created; later matches of the command only show it again.
        _debugMenu->Init(_core, this);
    }
    _debugMenu->Show();
}

SkinMenuOverRayManager* Manager::skinMenu() const {
    return _skinMenuOverRayManager.get();
}

DebugMenu* Manager::debugMenu() const {
    return _debugMenu.get();
}

void Manager::OnApplicationPause(bool paused) {
    if (_frameRateWatcher) _frameRateWatcher->OnApplicationPause(paused);
}

void Manager::OnClickReset() {
    // A finished level can no longer be reset, just as undo, hint and mask rewards are refused
    // then.
    if (_state == State::GameOver) return;
    if (Level* current = level()) current->OnClickReset();
}

}  // namespace Corvane
