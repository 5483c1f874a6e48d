#include "game/core/Manager.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Color.h"
#include "engine/routine/Awaitables.h"
#include "engine/storage/Prefs.h"
#include "game/ads/AppAdManager.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/RemoteConfig.h"
#include "game/core/CoreServices.h"
#include "game/puzzle/BackGroundManager.h"
#include "game/puzzle/EdgeFinishEffect.h"
#include "game/puzzle/HandManager.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Turtorial.h"
#include "game/rewards/Skin.h"
#include "game/ui/UIViewManager.h"

namespace Corvane {
namespace {

constexpr std::string_view kShowedBossRewardKey = "cq_ShowedBossReward";
constexpr const char* kMaskChargeReward = "MaskChargeReward";
constexpr const char* kHintReward = "HintReward";

}  // namespace

void Manager::Awake() {
    // The first level teaches even where the scene brings no tutorial object of its own.
    if (!_turtorial) _turtorial = gameObject().AddComponent<Turtorial>();
    _core = CoreServices::instance();
    if (!_core) {
        easel::Debug::LogError("Corvane.Manager: no service container; starting at the first level");
        return;
    }
    const Skin skin;
    _core->saveData().SetSkinIds(skin.GetIds());
    _levelIndex = _core->saveData().lastLevelIndex();
}

void Manager::Start() {
    // The scene's settings are in place by now (they are set after the component is added).
    if (_edgeFinishEffect) _edgeFinishEffect->SetColor(easel::Color::white());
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
            {});  // the skin menu comes later
    }
    StartRoutine(CoBoot());
}

easel::Routine Manager::CoBoot() {
    if (_core) _core->InitializeAd(&transform());
    if (_core && !_core->saveData().testGroupAssigned()) {
        easel::Routine waitRemoteConfig = _core->CoWaitRemoteConfig();
        co_await waitRemoteConfig;
    }
    Prepare();
    GameStart();
    if (!_core) co_return;
    easel::Routine waitAd = _core->CoWaitAdReady();
    co_await waitAd;
    // The facade takes the SDK's readiness in its per-frame update (this manager's Update, before routines).
    co_await easel::WaitFrame{};
    if (!_core->remoteConfig().apg() && _core->adManager()) _core->adManager()->Start();
}

void Manager::Update() {
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (ads) ads->Update();
    _elapsedAdTime += easel::Time::deltaTime();
    _elapsedHintTime += easel::Time::deltaTime();
    if (_elapsedHintTime >= SHOW_HINT_TIME && !_showHint && ads && ads->RewardedReady() &&
        !isTutorialLevel() && _state == State::Game) {
        _showHint = true;
        SetHintButton(true);
    }
}

Level* Manager::level() const {
    auto* level = dynamic_cast<Level*>(_currentLevel.get());
    if (_currentLevel && !level)
        easel::Debug::LogError("Corvane.Manager: the current level is not a Corvane::Level");
    return level;
}

void Manager::Prepare() {
    _gameStartCalled = false;
    Quenfold::Kestrum::Manager::Prepare();
    Level* current = level();
    if (!current) return;
    if (_uiViewManager) {
        _uiViewManager->gameObject().SetActive(true);
        _uiViewManager->Prepare(_levelIndex);
    }
    SetHintButton(false);
    // The level is set up at the origin (its masks and rollers take their places from there), then waits at
    // the slide-in point.
    if (_levelRoot) _levelRoot->setLocalPosition(glm::vec3(0.f));
    current->Init(this, _core);
    if (_uiViewManager) _uiViewManager->Init(static_cast<std::int32_t>(current->MaskTextures().size()));
    _hud.progress = 0;
    _hud.undoAttention = false;
    _showHint = false;
    _elapsedHintTime = 0.f;
    if (_levelRoot) _levelRoot->setLocalPosition(_levelSlideInPositon);
    if (!isTutorialLevel()) {
        SetUndoButton(true);
        SetMenuButton(false);  // no skin menu yet
    } else {
        _hud.undoButton = _hud.hintButton = _hud.menuButton = false;
        if (_uiViewManager) _uiViewManager->HideAllButtons();
        if (_turtorial) _turtorial->Play(_handManager.get(), current);
    }
    // The framework leaves a boss level waiting for its offer; until the offer exists it starts at once.
    if (_isBossLevel) {
        StopRoutine(_startAtOnce);
        _startAtOnce = StartRoutine(CoStartAtOnce());
    }
}

void Manager::GameStart() {
    _gameStartCalled = true;
    Quenfold::Kestrum::Manager::GameStart();
}

easel::Routine Manager::CoStartAtOnce() {
    co_await easel::WaitFrame{};
    if (!_gameStartCalled && _state == State::PreGame) GameStart();
}

easel::Routine Manager::CoGameOver() {
    easel::Prefs::SetInt(kShowedBossRewardKey, 0);
    easel::Prefs::Save();
    if (_uiViewManager) _uiViewManager->GameOver();
    _hud.undoButton = _hud.hintButton = _hud.menuButton = false;
    if (_backGroundManager) _backGroundManager->ChangeBackGround(false, 1.f);
    if (_core && _core->adManager()) _core->adManager()->isInterstitialTimerEnabled = false;
    HideHintHand();
    if (_core) {
        _core->saveData().IncrementLastLevelIndex();
        _core->saveData().Save();
    }
    co_await easel::WaitSeconds{kLabelWait};
    co_await easel::WaitSeconds{kLabelGrow};
    co_await easel::WaitSeconds{kAfterLabelWait};
    NextLevel();
}

// --- what the level calls
// -----------------------------------------------------------------------------------

void Manager::OnSelectMask() {
    if (isTutorialLevel() && _turtorial) _turtorial->OnSelectMask();
}

void Manager::OnSelectPaintRoller() {
    if (isTutorialLevel()) {
        if (_turtorial) _turtorial->OnSelectPaintRoller();
    } else {
        HideHintHand();
    }
}

void Manager::OnCompleteProcess() {
    if (isTutorialLevel() && _turtorial) _turtorial->OnCompletePaint();
}

void Manager::SetUndoButton(bool b) {
    if (isTutorialLevel()) return;
    _hud.undoButton = b;
    if (_uiViewManager) _uiViewManager->SetUndoButton(b);
}

void Manager::SetHintButton(bool b) {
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

// The fly texts come with the HUD's effects: for now the point is drawn (so the random sequence stays that of
// the finished game) and counted.
void Manager::PlayFlyText() {
    const int width = easel::Screen::width(), height = easel::Screen::height();
    const int x = width / 2 + easel::Random::Range(-width / 5, width / 5);
    const int y = height / 2 + easel::Random::Range(-height / 5, height / 5);
    _hud.lastFlyTextPoint = {x, y};
    ++_hud.flyTexts;
}

void Manager::PlayEdgeEffect() {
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
    if (Level* current = level()) current->StopHintHand();
    if (_turtorial) _turtorial->StopHand();
    _hud.hintHandVisible = false;
    if (_handManager) _handManager->Visible(false);
}

void Manager::OnClickMaskRewardButton(std::function<void()> action) {
    if (_state == State::GameOver) return;
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (ads && ads->RewardedReady()) ads->ShowRewarded(std::move(action), kMaskChargeReward);
}

// --- HUD buttons
// --------------------------------------------------------------------------------------------

void Manager::OnClickUndo() {
    if (_state == State::GameOver) return;
    if (Level* current = level()) current->OnClickUndo();
}

void Manager::OnClickHint() {
    if (_state == State::GameOver) return;
    Varnek::HcAd::AppAdManager* ads = _core ? _core->adManager() : nullptr;
    if (!ads || !ads->RewardedReady()) return;
    ads->ShowRewarded(
        [self = easel::Ref<Manager>(this)] {
            if (!self) return;
            self->SetHintButton(false);
            if (!self->isTutorialLevel()) self->SetUndoButton(false);
            if (Level* current = self->level()) current->OnCompleteShowHintRewardAd();
        },
        kHintReward);
}

void Manager::OnClickReset() {
    if (_state == State::GameOver) return;
    if (Level* current = level()) current->OnClickReset();
}

}  // namespace Corvane
